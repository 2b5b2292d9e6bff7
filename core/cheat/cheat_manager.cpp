/*
 * Keeps cheat registrations as text paths and turns them into menu windows on demand. The static
 * Add calls fill three stores: element paths per window, actions by full path, and full paths by
 * key. BuildCanvas replaces the old windows with new ones made from the path lists, so an element
 * registered later shows only after the next BuildCanvas. Hotkeys read the stores directly and
 * need no built window. A window's position in _hieractory is also its index in _windows, which
 * Show and the navigation buttons rely on.
 */
#include "core/cheat/cheat_manager.h"

#include "core/settings/service.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"

#include <algorithm>
#include <charconv>

namespace Core {

namespace {
constexpr float kWindowEndSpace = 5;
constexpr float kSpaceBeforeTitle = 3;
constexpr int kRightMouseButton = 1;
constexpr std::string_view kBackKey = "Escape";

std::string FullPath(const std::string& window, const std::string& path) { return window + "/" + path; }

// "XP/Add 100 total XP.button" -> label "Add 100 total XP", kind "button";
// the element sits straight in its window when the last "/" comes first.
struct ParsedPath {
  std::string label, kind;
  bool inWindow = false;
};
// Expects a "/" and a later ".", which the Add calls put into each path. Splitting at the last
// point lets a label contain points itself: "/2.5.space" gives label "2.5", kind "space" and
// inWindow true.
ParsedPath Parse(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  return {path.substr(slash + 1, dot - slash - 1), path.substr(dot + 1), slash == 0};
}

// The height as the shortest text that reads back the same: 5, 2.5.
std::string SpaceLabel(float height) {
  // to_chars writes no terminating zero, so the string is cut at the returned end pointer.
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, height).ptr);
}

float SpaceHeight(const std::string& label) {
  float height = 0;
  // A label that is not a number leaves the height at 0.
  std::from_chars(label.data(), label.data() + label.size(), height);
  return height;
}
}  // namespace

void CheatManager::Awake() {
  RegisterService(this, instance_);
}

void CheatManager::Start() {
  _backgroundButton->onClick += [this] { Close(); };
  // Hides the menu at start, whatever active state the template's canvas was saved with.
  Close();
}

void CheatManager::OnDestroy() { UnregisterService(this, instance_); }

void CheatManager::Open() {
  _rootCancas->gameObject()->SetActive(true);
  // Each opening begins at the root window, not at the one last shown.
  Show(0);
  _activatedCheatMenu = true;
}

void CheatManager::Close() {
  _rootCancas->gameObject()->SetActive(false);
  _activatedCheatMenu = false;
}

void CheatManager::Show(std::size_t index) {
  for (std::size_t i = 0; i < _windows.size(); ++i)
    if (_windows[i]) _windows[i]->gameObject()->SetActive(i == index);
}

// Finds the window's path list or appends an empty one. The reference holds only until another
// window is added, since the vector may then move its entries; fetch it anew after such a call.
std::vector<std::string>& CheatManager::PathsOf(const std::string& window) {
  for (auto& [name, paths] : _hieractory)
    if (name == window) return paths;
  return _hieractory.emplace_back(window, std::vector<std::string>{}).second;
}

void CheatManager::AddButton(const std::string& window, const std::string& groupPath,
                             const std::string& buttonText, Action action,
                             std::optional<std::string> keyCode) {
  CheatManager* self = Instance();
  if (!self) return;
  const std::string path = groupPath + "/" + buttonText + ".button";
  std::vector<std::string>& paths = self->PathsOf(window);
  if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
  // A button already built keeps its copy of the old action until the next BuildCanvas, whereas a
  // hotkey runs the new one at once.
  self->_hieractoryActions[FullPath(window, path)] = std::move(action);
  // A key has one target, so a later button takes it over. Registering a button again without a
  // key leaves its earlier key working.
  if (keyCode) self->_keycodeActionsPath[*keyCode] = FullPath(window, path);
}

void CheatManager::AddSpace(const std::string& window, const std::string& groupPath, float space) {
  CheatManager* self = Instance();
  if (!self) return;
  // Spaces are not checked for duplicates, because equal ones may be wanted in several places of a
  // group; registering twice gives two.
  self->PathsOf(window).push_back(groupPath + "/" + SpaceLabel(space) + ".space");
}

void CheatManager::AddTitle(const std::string& window, const std::string& groupPath,
                            const std::string& title) {
  CheatManager* self = Instance();
  if (!self) return;
  AddSpace(window, groupPath, kSpaceBeforeTitle);
  self->PathsOf(window).push_back(groupPath + "/" + title + ".title");
}

void CheatManager::BuildCanvas() {
  CheatManager* self = Instance();
  if (!self) return;
  // At once, so that a rebuild in the same frame never leaves two copies
  // of a window for a path lookup to find.
  for (auto& window : self->_windows)
    if (window) Engine::World::Get().DestroyImmediate(window->gameObject());
  self->_windows.clear();
  // Build appends to _windows, so running in _hieractory order is what keeps the two indexes
  // equal.
  for (const auto& [name, paths] : self->_hieractory) self->Build(name, paths);
  for (std::size_t i = 0; i < self->_windows.size(); ++i) self->AddNavigation(*self->_windows[i], i);
  self->Show(0);
}

void CheatManager::Build(const std::string& name, const std::vector<std::string>& paths) {
  Cheat::Window* window = Engine::World::Get().Instantiate(_windowPrefab.get(), _rootCancas->transform());
  _windows.emplace_back(window);
  window->SetTitle(name);
  for (const std::string& path : paths) {
    Cheat::CheatMenuElement* element = MakeElement(*window, name, path);
    // An unknown kind gives no element, and the path is skipped.
    if (!element) continue;
    if (Parse(path).inWindow)
      window->Add(element);
    else
      window->AddToGroup(path, element, _groupPrefab.get());
  }
  Cheat::Space* end = Engine::World::Get().Instantiate(_spacePrefab.get(), window->transform());
  end->SetSpace(kWindowEndSpace);
  window->Add(end);
}

Cheat::CheatMenuElement* CheatManager::MakeElement(Cheat::Window& into, const std::string& window,
                                                   const std::string& path) {
  auto& world = Engine::World::Get();
  const ParsedPath p = Parse(path);
  if (p.kind == "button") {
    std::string text = p.label;
    // The map leads from key to path, so the button's keys are found by searching it. "Heal" bound
    // to H and J reads "Heal (H) (J)".
    for (const auto& [key, target] : _keycodeActionsPath)
      if (target == FullPath(window, path)) text += " (" + key + ")";
    auto action = _hieractoryActions.find(FullPath(window, path));
    Cheat::Button* button = world.Instantiate(_buttonPrefab.get(), into.transform());
    button->Init(text, action == _hieractoryActions.end() ? Action{} : action->second);
    // Named after the bare label, so that adding or changing a hotkey does not alter the object's
    // name.
    button->gameObject()->SetName(Cheat::ObjectNameOf(p.label));
    return button;
  }
  if (p.kind == "space") {
    Cheat::Space* space = world.Instantiate(_spacePrefab.get(), into.transform());
    space->SetSpace(SpaceHeight(p.label));
    return space;
  }
  if (p.kind == "title") {
    Cheat::Title* title = world.Instantiate(_titlePrefab.get(), into.transform());
    title->SetTitle(p.label);
    return title;
  }
  return nullptr;
}

// The root lists one button per other window; every other window ends with
// the way back to the root.
void CheatManager::AddNavigation(Cheat::Window& window, std::size_t index) {
  auto& world = Engine::World::Get();
  auto navigate = [&](const std::string& text, std::size_t target) {
    Cheat::Button* button = world.Instantiate(_buttonPrefab.get(), window.transform());
    // The handler outlives this call, so it copies the target index instead of referring to the
    // local variables.
    button->Init(text, [this, target] { Show(target); });
    button->gameObject()->SetName(Cheat::ObjectNameOf(text));
    window.Add(button);
  };
  if (index != 0) return navigate("<<" + std::string(kRootWindowName), 0);
  // With the windows root, XP and Cars, the root gets "XP>>" leading to 1 and "Cars>>" leading to
  // 2.
  for (std::size_t i = 1; i < _hieractory.size(); ++i) navigate(_hieractory[i].first + ">>", i);
}

void CheatManager::Update() {
  // One test for both inputs, so pressing them in the same frame toggles the menu once, not twice.
  if (Engine::Input::GetMouseButtonDown(kRightMouseButton) || Engine::Input::GetKeyDown(kBackKey)) {
    if (_activatedCheatMenu)
      Close();
    else
      Open();
  }
  RunHotkeys();
}

// Hotkeys work whether the menu is open or not.
void CheatManager::RunHotkeys() const {
  for (const auto& [key, target] : _keycodeActionsPath) {
    if (!Engine::Input::GetKeyDown(key)) continue;
    auto action = _hieractoryActions.find(target);
    // A button may be registered with an empty action, and calling an empty std::function would
    // throw.
    if (action != _hieractoryActions.end() && action->second) action->second();
  }
}

}  // namespace Core
