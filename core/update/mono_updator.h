#pragma once
// The per-frame dispatcher: one long-lived component that forwards the
// engine's frame, late-frame and physics-step calls to plain subscribers, so
// that objects which are not components (timers above all) run each frame
// without an engine-driven component each.
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/engine/routine.h"

namespace Core {

class MonoUpdator : public Engine::Behaviour {
  TW_REFLECT(MonoUpdator, Engine::Behaviour)
 public:
  // The one live dispatcher, or null before start-up created it (or once it
  // was destroyed: the reference is weak, so it never dangles).
  static MonoUpdator* Instance() { return instance_.get(); }

  // Subscribers run in subscription order on the list as it was when the
  // dispatch began: one added or removed during a dispatch takes effect from
  // the next one, so a subscriber may unsubscribe itself or others safely.
  Engine::Event<> OnUpdate;       // once per rendered frame
  Engine::Event<> OnLateUpdate;   // once per frame, after all per-frame calls
  Engine::Event<> OnFixedUpdate;  // once per physics step

  // Routines for plain objects, run on the dispatcher's own object so they
  // survive scene loads. 0 (with an error) when there is no dispatcher.
  static Engine::RoutineHandle StartRoutine(Engine::Routine routine);
  static void StopRoutine(Engine::RoutineHandle handle);

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  static void Dispatch(Engine::Event<>& event);

  static inline Engine::Ref<MonoUpdator> instance_;
};

}  // namespace Core
