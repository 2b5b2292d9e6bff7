/*
 * Relays the engine's frame, late-frame and physics-step calls to events, and hosts coroutines for
 * code that has no component of its own. The static routine calls go through Instance(), so they
 * need a dispatcher whose Awake has run.
 */
#include "core/update/mono_updator.h"

#include "core/settings/service.h"
#include "platform/engine/log.h"

namespace Core {

void MonoUpdator::Awake() { RegisterService(this, instance_); }

void MonoUpdator::OnDestroy() { UnregisterService(this, instance_); }

void MonoUpdator::Dispatch(Engine::Event<>& event) {
  if (event.HasSubscribers()) event.Invoke();
}

void MonoUpdator::Update() { Dispatch(OnUpdate); }
void MonoUpdator::LateUpdate() { Dispatch(OnLateUpdate); }
void MonoUpdator::FixedUpdate() { Dispatch(OnFixedUpdate); }

Engine::RoutineHandle MonoUpdator::StartRoutine(Engine::Routine routine) {
  MonoUpdator* self = Instance();
  if (!self) {
    Engine::Log::Error("MonoUpdator: no dispatcher to run the routine on");
    return 0;
  }
  return self->StartCoroutine(std::move(routine));
}

void MonoUpdator::StopRoutine(Engine::RoutineHandle handle) {
  // Without a dispatcher the request is dropped silently, whereas StartRoutine logs an error.
  if (MonoUpdator* self = Instance()) self->StopCoroutine(handle);
}

}  // namespace Core
