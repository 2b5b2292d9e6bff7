#pragma once
// The cheat menu of development builds: any part of the game registers
// labelled buttons (optionally with a hotkey), spaces and titles into named
// windows and groups; the menu builds its windows from those registrations
// with the element templates of its content prefab. The menu exists only
// when start-up created it from its template; without it every registration
// is ignored, so callers register unconditionally. Escape (the device's back
// key) or the right mouse button opens and closes it.
#include "core/cheat/cheat_elements.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Core {

class CheatManager : public Engine::Behaviour {
  TW_REFLECT(CheatManager, Engine::Behaviour)
 public:
  using Action = std::function<void()>;
  static constexpr std::string_view kRootWindowName = "Cheat Menu";

  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_rootCancas", _rootCancas);
    v("_backgroundButton", _backgroundButton);
    v("_windowPrefab", _windowPrefab);
    v("_groupPrefab", _groupPrefab);
    v("_buttonPrefab", _buttonPrefab);
    v("_spacePrefab", _spacePrefab);
    v("_titlePrefab", _titlePrefab);
  }

  static CheatManager* Instance() { return instance_.get(); }

  // Appends groupPath + "/" + buttonText + ".button" to the window's list and
  // keeps the action under window + "/" + that path; a key name ("R", as
  // Engine::Input names keys) runs the same action whenever it goes down.
  // Registering a path again replaces its action and keeps its place.
  static void AddButton(const std::string& window, const std::string& groupPath,
                        const std::string& buttonText, Action action,
                        std::optional<std::string> keyCode = std::nullopt);
  // Empty room of `space` units, registered as "{group}/{space}.space".
  static void AddSpace(const std::string& window, const std::string& groupPath, float space);
  // A heading, after a space of 3.
  static void AddTitle(const std::string& window, const std::string& groupPath, const std::string& title);
  // Builds every window anew from the registrations: the root window first,
  // then the others in the order of their first registration.
  static void BuildCanvas();

  // Element paths per window, in registration order; the root window is always first.
  const std::vector<std::pair<std::string, std::vector<std::string>>>& Hieractory() const {
    return _hieractory;
  }
  // The built windows, in the order of Hieractory().
  const std::vector<Engine::Ref<Cheat::Window>>& Windows() const { return _windows; }
  const Cheat::Group* GroupPrefab() const { return _groupPrefab.get(); }
  bool IsOpen() const { return _activatedCheatMenu; }
  void Open();
  void Close();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  std::vector<std::string>& PathsOf(const std::string& window);
  void Build(const std::string& name, const std::vector<std::string>& paths);
  Cheat::CheatMenuElement* MakeElement(Cheat::Window& into, const std::string& window,
                                       const std::string& path);
  void AddNavigation(Cheat::Window& window, std::size_t index);
  void Show(std::size_t index);
  void RunHotkeys() const;

  Engine::Ref<Engine::UI::Canvas> _rootCancas;
  Engine::Ref<Engine::UI::Button> _backgroundButton;
  Engine::Ref<Cheat::Window> _windowPrefab;
  Engine::Ref<Cheat::Group> _groupPrefab;
  Engine::Ref<Cheat::Button> _buttonPrefab;
  Engine::Ref<Cheat::Space> _spacePrefab;
  Engine::Ref<Cheat::Title> _titlePrefab;
  bool _activatedCheatMenu = false;

  // A window name and its element paths, e.g. "XP" -> {"XP/Add 100 total XP.button"}.
  std::vector<std::pair<std::string, std::vector<std::string>>> _hieractory{
      {std::string(kRootWindowName), {}}};
  std::map<std::string, Action> _hieractoryActions;        // window + "/" + path -> action
  std::map<std::string, std::string> _keycodeActionsPath;  // key name -> window + "/" + path
  std::vector<Engine::Ref<Cheat::Window>> _windows;
  static inline Engine::Ref<CheatManager> instance_;
};

}  // namespace Core
