#pragma once
// The pieces a cheat-menu window is built from. Each is the root component of
// a content template; the menu copies the templates and fills them in.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"

#include <functional>
#include <map>
#include <string>

namespace Core::Cheat {

class CheatMenuElement : public Engine::Behaviour {
  TW_REFLECT_NAMED(CheatMenuElement, "Cheat.CheatMenuElement", Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
  }
};

// A titled list of elements, nested inside a window or another group.
class Group : public CheatMenuElement {
  TW_REFLECT_NAMED(Group, "Cheat.Group", Core::Cheat::CheatMenuElement)
 public:
  template <class V>
  void Reflect(V& v) {
    CheatMenuElement::Reflect(v);
    v("_title", _title);
    v("_body", _body);
  }

  // The accumulated group path this group stands for ("/XP", "/A/B").
  const std::string& Path() const { return _path; }
  void Init(const std::string& path) { _path = path; }
  void SetTitle(const std::string& title);
  void Add(CheatMenuElement* element);

 private:
  Engine::Ref<Engine::UI::Text> _title;
  Engine::Ref<Engine::Transform> _body;
  std::string _path;
};

// One page of the menu: its title and its elements, loose or in groups.
class Window : public CheatMenuElement {
  TW_REFLECT_NAMED(Window, "Cheat.Window", Core::Cheat::CheatMenuElement)
 public:
  template <class V>
  void Reflect(V& v) {
    CheatMenuElement::Reflect(v);
    v("_title", _title);
    v("_body", _body);
  }

  std::string Title() const;
  void SetTitle(const std::string& title);
  void Add(CheatMenuElement* element);
  // Puts the element into the innermost group of an element path
  // ("A/B/label.button" -> group /A/B inside group /A), creating the groups
  // that do not exist yet from `groupPrefab`.
  void AddToGroup(const std::string& path, CheatMenuElement* element, const Group* groupPrefab);

 private:
  Engine::Ref<Engine::UI::Text> _title;
  Engine::Ref<Engine::Transform> _body;
  std::map<std::string, Engine::Ref<Group>> _groups;
};

class Button : public CheatMenuElement {
  TW_REFLECT_NAMED(Button, "Cheat.Button", Core::Cheat::CheatMenuElement)
 public:
  template <class V>
  void Reflect(V& v) {
    CheatMenuElement::Reflect(v);
    v("_button", _button);
    v("_text", _text);
  }

  void Init(const std::string& text, std::function<void()> action);
  std::string Text() const;
  // What a press runs, as the on-screen button would.
  void Press() const { _button->onClick.Invoke(); }

 private:
  Engine::Ref<Engine::UI::Button> _button;
  Engine::Ref<Engine::UI::Text> _text;
};

// Empty room between elements, as tall as its preferred height.
class Space : public CheatMenuElement {
  TW_REFLECT_NAMED(Space, "Cheat.Space", Core::Cheat::CheatMenuElement)
 public:
  template <class V>
  void Reflect(V& v) {
    CheatMenuElement::Reflect(v);
    v("_layoutElement", _layoutElement);
  }

  void SetSpace(float space);
  float Height() const;

 private:
  Engine::Ref<Engine::UI::LayoutElement> _layoutElement;
};

class Title : public CheatMenuElement {
  TW_REFLECT_NAMED(Title, "Cheat.Title", Core::Cheat::CheatMenuElement)
 public:
  template <class V>
  void Reflect(V& v) {
    CheatMenuElement::Reflect(v);
    v("_title", _title);
  }

  void SetTitle(const std::string& title);
  std::string Text() const;

 private:
  Engine::Ref<Engine::UI::Text> _title;
};

// An object name that the headless `click PATH` can spell: the text with
// spaces as underscores ("Add 100 total XP" -> "Add_100_total_XP").
std::string ObjectNameOf(const std::string& text);

}  // namespace Core::Cheat
