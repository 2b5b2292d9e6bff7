#pragma once
// The scene switcher: loads a scene by its name at once or over several
// frames, and reports progress and the outcome. A long-lived service.
#include "core/settings/core_settings.h"
#include "platform/engine/content.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <memory>

namespace Core {

class SceneManager : public Engine::Behaviour {
  TW_REFLECT(SceneManager, Engine::Behaviour)
 public:
  static SceneManager* Instance() { return instance_.get(); }

  // Load progress (0 to 1) each frame of an asynchronous load.
  Engine::Event<float> OnSceneLoadingProcess;
  Engine::Event<LoadSceneResult, ScenesName> OnSceneLoadingEnded;

  // Replaces the current scene. A load still running is stopped first and
  // reported as Canceled under the newly requested name.
  void ChangeScene(ScenesName sceneName, bool isAsync);

  void Awake() override;
  void OnDestroy() override;

 private:
  Engine::Routine LoadSceneAsync(ScenesName sceneName);
  void Ended(LoadSceneResult result, ScenesName sceneName);

  Engine::RoutineHandle _loadingAsyncScene = 0;
  std::shared_ptr<Engine::SceneLoad> _load;  // the engine's side of that load
  static inline Engine::Ref<SceneManager> instance_;
};

}  // namespace Core
