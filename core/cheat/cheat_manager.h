#pragma once
// The cheat menu of development builds: any part of the game registers
// labelled buttons (optionally with a hotkey) into named windows and groups;
// the menu lays its windows out from those registrations. The menu exists
// only when start-up created it from its template; without it every
// registration is ignored, so callers register unconditionally.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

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

  // One element of a laid-out window.
  enum class ElementKind { Button, Space };
  struct Element {
    ElementKind kind = ElementKind::Button;
    std::string label;      // a button's text (with its hotkey), a space's height as text
    std::string groupPath;  // "" for the window itself, "XP" or "A/B" for nested groups
    Action action;          // what a button runs; shows another window for the navigation buttons
  };
  struct Window {
    std::string title;
    std::vector<Element> elements;
  };

  static CheatManager* Instance() { return instance_.get(); }

  // Appends groupPath + "/" + buttonText + ".button" to the window's list and
  // keeps the action under window + "/" + that path; a key name ("R", as
  // Engine::Input names keys) runs the same action whenever it goes down.
  // Registering a path again replaces its action and keeps its place.
  static void AddButton(const std::string& window, const std::string& groupPath, const std::string& buttonText,
                        Action action, std::optional<std::string> keyCode = std::nullopt);
  // Lays out every window anew from the registrations: the root window first,
  // then the others in the order of their first registration.
  static void BuildCanvas();

  // Element paths per window, in registration order; the root window is always first.
  const std::vector<std::pair<std::string, std::vector<std::string>>>& Hieractory() const { return _hieractory; }
  const std::vector<Window>& Windows() const { return _windows; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  std::vector<std::string>& PathsOf(const std::string& window);
  Window LayOut(const std::string& name, const std::vector<std::string>& paths) const;
  void RunHotkeys() const;

  // A window name and its element paths, e.g. "XP" -> {"XP/Add 100 total XP.button"}.
  std::vector<std::pair<std::string, std::vector<std::string>>> _hieractory{{std::string(kRootWindowName), {}}};
  std::map<std::string, Action> _hieractoryActions;        // window + "/" + path -> action
  std::map<std::string, std::string> _keycodeActionsPath;  // key name -> window + "/" + path
  std::vector<Window> _windows;
  static inline Engine::Ref<CheatManager> instance_;
};

}  // namespace Core
