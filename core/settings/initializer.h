#pragma once
// Start-up: the component of the start-up scene that applies the global
// settings, creates the long-lived services, starts the outside service
// initializers, waits until each reports ready and then loads the scene that
// follows start-up.
#include "core/settings/core_settings.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <string>
#include <vector>

namespace Core {

class Initializer : public Engine::Behaviour {
  TW_REFLECT(Initializer, Engine::Behaviour)
 public:
  // False at program start, true once start-up has run; a later Initializer
  // (one left in the play scene for testing) does nothing.
  static bool IsInitialized() { return isInitialized_; }
  static void SetIsInitialized(bool value) { isInitialized_ = value; }

  // The service objects, in the order they are created.
  static constexpr const char* kSceneManager = "SceneManager";
  static constexpr const char* kAudioManager = "AudioManager";
  static constexpr const char* kInputController = "InputController";
  static constexpr const char* kMonoUpdator = "MonoUpdator";
  static constexpr const char* kNetworkConnection = "NetworkConnection";
  static constexpr const char* kTapticManager = "TapticManager";
  static constexpr const char* kPoolsManager = "PoolsManager";

  // One content error line for each settings asset that start-up reads and
  // that is missing or did not load; start-up does not begin while any is.
  static std::vector<std::string> SettingsProblems();

  void Awake() override;

  // The settings problems above, and the scene start-up loads next, which
  // must be a file.
  void CheckDesign(Engine::LoadContext& context) const override;

 private:
  void CreateServices(const InitializeSettingsManager& settings);
  Engine::Routine LoadServices(std::vector<Engine::Ref<ServiceInitializer>> templates, ScenesName next);

  static inline bool isInitialized_ = false;
};

}  // namespace Core
