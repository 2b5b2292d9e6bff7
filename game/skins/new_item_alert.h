#pragma once
// A badge that shows while something new waits for the player: a daily
// reward that can be claimed, a spin of the lucky wheel that is ready. The
// designers bind each question to a scene object and the name of a
// yes-or-no method one of its components answers; the types that answer
// register those methods once, next to their own code.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tarnwick {

// The yes-or-no methods that bindings may name, per component type.
namespace NewItemQuestions {
using Answer = std::function<bool(const Engine::Component&)>;
void Add(const Engine::TypeInfo& type, std::string name, Answer answer);
template <class T>
void Register(std::string name, bool (T::*method)() const) {
  Add(T::StaticType(), std::move(name), [method](const Engine::Component& c) { return (static_cast<const T&>(c).*method)(); });
}
// The answer of the first component of `target` whose type (or a base of
// it) registered `name`; none when no component does.
std::optional<bool> Ask(const Engine::GameObject& target, std::string_view name);
}  // namespace NewItemQuestions

// One bound question.
struct HasNewItems {
  Engine::Ref<Engine::GameObject> Target;
  std::string Method;

  template <class V>
  void Reflect(V& v) {
    v("Target", Target);
    v("Method", Method);
  }
  // None for an empty entry, or one whose target is gone.
  std::optional<bool> Invoke() const;
};

class NewItemAlert : public Engine::Behaviour {
  TW_REFLECT(NewItemAlert, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_hasNewItems", _hasNewItems);
    v("_badge", _badge);
  }

  // True when a bound question answers yes (in order, stopping at the first; empty entries skipped).
  bool Check() const;
  // The badge shows exactly while Check holds.
  void UpdateActive();

  // Asked again whenever the alert (its button) shows.
  void OnEnable() override;
  // A binding that names no method its target answers is a designer error.
  void CheckDesign(Engine::LoadContext& context) const override;

 private:
  std::vector<HasNewItems> _hasNewItems;
  Engine::Ref<Engine::GameObject> _badge;
};

}  // namespace Tarnwick
