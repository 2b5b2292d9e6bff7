#include "core/cheat/cheat_manager.h"

#include "core/settings/service.h"
#include "platform/input/input.h"

#include <algorithm>
#include <charconv>

namespace Core {

namespace {
constexpr float kWindowEndSpace = 5;

std::string FullPath(const std::string& window, const std::string& path) { return window + "/" + path; }

// "XP/Add 100 total XP.button" -> group "XP", label "Add 100 total XP", kind "button".
struct ParsedPath {
  std::string group, label, kind;
};
ParsedPath Parse(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  ParsedPath p;
  p.group = path.substr(0, slash);
  p.label = path.substr(slash + 1, dot - slash - 1);
  p.kind = path.substr(dot + 1);
  return p;
}

// The height as the shortest text that reads back the same: 5, 2.5.
std::string SpaceLabel(float height) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, height).ptr);
}
}  // namespace

void CheatManager::Awake() {
  RegisterService(this, instance_);
}

void CheatManager::OnDestroy() { UnregisterService(this, instance_); }

std::vector<std::string>& CheatManager::PathsOf(const std::string& window) {
  for (auto& [name, paths] : _hieractory)
    if (name == window) return paths;
  return _hieractory.emplace_back(window, std::vector<std::string>{}).second;
}

void CheatManager::AddButton(const std::string& window, const std::string& groupPath, const std::string& buttonText,
                             Action action, std::optional<std::string> keyCode) {
  CheatManager* self = Instance();
  if (!self) return;
  const std::string path = groupPath + "/" + buttonText + ".button";
  std::vector<std::string>& paths = self->PathsOf(window);
  if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
  self->_hieractoryActions[FullPath(window, path)] = std::move(action);
  if (keyCode) self->_keycodeActionsPath[*keyCode] = FullPath(window, path);
}

void CheatManager::BuildCanvas() {
  CheatManager* self = Instance();
  if (!self) return;
  self->_windows.clear();
  for (const auto& [name, paths] : self->_hieractory) self->_windows.push_back(self->LayOut(name, paths));
}

CheatManager::Window CheatManager::LayOut(const std::string& name, const std::vector<std::string>& paths) const {
  Window window{name, {}};
  for (const std::string& path : paths) {
    ParsedPath p = Parse(path);
    if (p.kind != "button") continue;
    std::string label = p.label;
    for (const auto& [key, target] : _keycodeActionsPath)
      if (target == FullPath(name, path)) label += " (" + key + ")";
    auto action = _hieractoryActions.find(FullPath(name, path));
    window.elements.push_back(
        {ElementKind::Button, label, p.group, action == _hieractoryActions.end() ? Action{} : action->second});
  }
  window.elements.push_back({ElementKind::Space, SpaceLabel(kWindowEndSpace), "", {}});
  return window;
}

void CheatManager::Update() { RunHotkeys(); }

// Hotkeys work whether the menu is open or not.
void CheatManager::RunHotkeys() const {
  for (const auto& [key, target] : _keycodeActionsPath) {
    if (!Engine::Input::GetKeyDown(key)) continue;
    auto action = _hieractoryActions.find(target);
    if (action != _hieractoryActions.end() && action->second) action->second();
  }
}

}  // namespace Core
