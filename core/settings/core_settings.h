#pragma once
// The settings assets of start-up and scene loading, and the names of the
// scenes.
#include "platform/engine/content.h"
#include "platform/engine/enum.h"
#include "platform/engine/object.h"

#include <string>
#include <vector>

namespace Core {

// The scenes of the build list; a value's name is the scene's name.
enum class ScenesName { Init = 0, Game = 1 };
TW_ENUM(ScenesName, Init, Game)

enum class LoadSceneResult { Success = 0, Failed = 1, Canceled = 2 };
TW_ENUM(LoadSceneResult, Success, Failed, Canceled)

// Base of the outside services that start-up starts and waits for.
class ServiceInitializer : public Engine::Behaviour {
  TW_REFLECT(ServiceInitializer, Engine::Behaviour)
 public:
  virtual void StartLoad() = 0;
  virtual bool IsLoaded() = 0;
};

class InitializeSettingsManager : public Engine::Asset {
  TW_REFLECT(InitializeSettingsManager, Engine::Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    v("InputController", InputController);
    v("TapticManager", TapticManager);
    v("MonoUpdator", MonoUpdator);
    v("NetworkConnection", NetworkConnection);
    v("CheatManager", CheatManager);
    v("CheatManagerPrefab", CheatManagerPrefab);
    v("IsIncludeCheatManagerInBuild", IsIncludeCheatManagerInBuild);
    v("ServiceInitializers", ServiceInitializers);
  }
  bool InputController = true;
  bool TapticManager = true;
  bool MonoUpdator = false;
  bool NetworkConnection = false;
  bool CheatManager = false;
  Engine::Ref<Engine::GameObject> CheatManagerPrefab;
  bool IsIncludeCheatManagerInBuild = false;
  std::vector<Engine::Ref<ServiceInitializer>> ServiceInitializers;
};

class OtherSettings : public Engine::Asset {
  TW_REFLECT(OtherSettings, Engine::Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    v("IsSetTargetFrameRate", IsSetTargetFrameRate);
    v("TargetFrameRate", TargetFrameRate);
    v("IsMultiTouch", IsMultiTouch);
    v("IsUseUsings", IsUseUsings);
    v("Usings", Usings);
    v("IsUseNamespace", IsUseNamespace);
    v("Namespace", Namespace);
    v("IsCoreDebugLog", IsCoreDebugLog);
  }
  bool IsSetTargetFrameRate = true;
  int TargetFrameRate = 60;
  bool IsMultiTouch = false;
  // Editor-time script generation only.
  bool IsUseUsings = false;
  std::vector<std::string> Usings;
  bool IsUseNamespace = false;
  std::string Namespace = "Core";
  bool IsCoreDebugLog = true;
};

class SceneSettingsManager : public Engine::Asset {
  TW_REFLECT(SceneSettingsManager, Engine::Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    v("SceneNames", SceneNames);
    v("IsLoadInitialScene", IsLoadInitialScene);
    v("LoadSceneAfterInitialize", LoadSceneAfterInitialize);
  }
  std::vector<std::string> SceneNames;  // editor use
  bool IsLoadInitialScene = true;       // editor use
  ScenesName LoadSceneAfterInitialize = ScenesName::Init;
};

// Writes a diagnostic line of a Core service when OtherSettings.IsCoreDebugLog is set.
void CoreDebugLog(std::string_view text);
void CoreErrorLog(std::string_view text);

}  // namespace Core
