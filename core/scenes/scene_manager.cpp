/*
 * Switches scenes in one call or through a coroutine; either way the outcome goes through Ended,
 * which traces it and then notifies subscribers. _loadingAsyncScene and _load describe the one
 * load in flight, and ChangeScene clears them before it starts another.
 */
#include "core/scenes/scene_manager.h"

#include "core/settings/service.h"
#include "platform/engine/trace.h"

namespace Core {

void SceneManager::Awake() { RegisterService(this, instance_); }

void SceneManager::OnDestroy() { UnregisterService(this, instance_); }

void SceneManager::Ended(LoadSceneResult result, ScenesName sceneName) {
  Engine::Trace::Emit("scene", {{"name", Engine::EnumName(sceneName)}, {"result", Engine::EnumName(result)}});
  OnSceneLoadingEnded.Invoke(result, sceneName);
}

void SceneManager::ChangeScene(ScenesName sceneName, bool isAsync) {
  if (_loadingAsyncScene) {
    // Read before the stop, because only a routine that was still running is reported as Canceled.
    bool running = Engine::Routines::IsRunning(_loadingAsyncScene);
    StopCoroutine(_loadingAsyncScene);
    _loadingAsyncScene = 0;
    if (_load) _load->canceled = true;
    _load.reset();
    if (running) Ended(LoadSceneResult::Canceled, sceneName);
  }
  if (isAsync) {
    // A load already done at the first check ends the coroutine before this assignment, so the
    // handle kept here may belong to a finished routine; the IsRunning test above covers that.
    _loadingAsyncScene = StartCoroutine(LoadSceneAsync(sceneName));
    return;
  }
  Engine::ContentErrors errors;
  if (Engine::Scenes::Load(Engine::EnumName(sceneName), errors)) {
    Ended(LoadSceneResult::Success, sceneName);
  } else {
    // These lines depend on the debug log switch; the Failed event does not.
    for (const auto& line : errors.lines) CoreErrorLog(line);
    Ended(LoadSceneResult::Failed, sceneName);
  }
}

Engine::Routine SceneManager::LoadSceneAsync(ScenesName sceneName) {
  _load = Engine::Scenes::LoadAsync(Engine::EnumName(sceneName));
  // A share of its own keeps the load's state valid here after ChangeScene resets _load.
  std::shared_ptr<Engine::SceneLoad> load = _load;
  // The first check runs at once, so the first progress report is immediate.
  for (;;) {
    if (load->isDone) {
      if (!load->errors.ok()) {
        for (const auto& line : load->errors.lines) CoreErrorLog(line);
        Ended(LoadSceneResult::Failed, sceneName);
      } else {
        Ended(LoadSceneResult::Success, sceneName);
      }
      _loadingAsyncScene = 0;
      _load.reset();
      co_return;
    }
    OnSceneLoadingProcess.Invoke(load->progress);
    co_await Engine::WaitForNextFrame();
  }
}

}  // namespace Core
