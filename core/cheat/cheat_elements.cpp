/*
 * Fills in the copied templates of the cheat menu and nests them. Windows and groups take elements
 * by reparenting them into their body transform, while AddToGroup walks a path and creates missing
 * groups on the way. Titled pieces also rename their object after the title, so the object's name
 * follows what is shown.
 */
#include "core/cheat/cheat_elements.h"

#include "platform/engine/world.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace Core::Cheat {

namespace {
void PutInto(Engine::Transform* body, CheatMenuElement* element) {
  element->transform()->SetParent(body, false);
}
}  // namespace

std::string ObjectNameOf(const std::string& text) {
  std::string name = text;
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

void Group::SetTitle(const std::string& title) {
  _title->SetText(title);
  gameObject()->SetName(ObjectNameOf(title));
}

void Group::Add(CheatMenuElement* element) { PutInto(_body.get(), element); }

std::string Window::Title() const { return _title->text(); }

void Window::SetTitle(const std::string& title) {
  _title->SetText(title);
  gameObject()->SetName(ObjectNameOf(title));
}

void Window::Add(CheatMenuElement* element) { PutInto(_body.get(), element); }

void Window::AddToGroup(const std::string& path, CheatMenuElement* element, const Group* groupPrefab) {
  std::vector<std::string> segments;
  std::stringstream in(path);
  for (std::string segment; std::getline(in, segment, '/');)
    if (!segment.empty()) segments.push_back(segment);
  // The last segment is the element itself ("label.kind").
  if (!segments.empty()) segments.pop_back();

  // For "A/B/label.button" this grows to "/A", then "/A/B". Keying groups by the whole path keeps
  // a B inside A apart from a B straight in the window.
  std::string accumulated;
  Group* enclosing = nullptr;
  for (const std::string& segment : segments) {
    accumulated += "/" + segment;
    // operator[] inserts an empty Ref for a new path; the block below fills it through this
    // reference.
    Engine::Ref<Group>& group = _groups[accumulated];
    if (!group) {
      Group* created = Engine::World::Get().Instantiate(groupPrefab, _body.get());
      created->Init(accumulated);
      created->SetTitle(segment);
      // A new group starts in the window's body; only a nested one moves on into its parent.
      if (enclosing) enclosing->Add(created);
      group.Reset(created);
    }
    enclosing = group.get();
  }
  if (enclosing)
    enclosing->Add(element);
  else
    Add(element);
}

void Button::Init(const std::string& text, std::function<void()> action) {
  _text->SetText(text);
  // Clearing first lets a repeated Init replace the action instead of running both.
  _button->onClick.Clear();
  if (action) _button->onClick += std::move(action);
}

std::string Button::Text() const { return _text->text(); }

void Space::SetSpace(float space) {
  _layoutElement->preferredHeight = space;
  _layoutElement->minHeight = space;
}

float Space::Height() const { return _layoutElement->preferredHeight; }

void Title::SetTitle(const std::string& title) {
  _title->SetText(title);
  gameObject()->SetName(ObjectNameOf(title));
}

std::string Title::Text() const { return _title->text(); }

}  // namespace Core::Cheat
