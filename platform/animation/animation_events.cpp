#include "platform/animation/animation_events.h"

#include "platform/engine/scratch.h"

#include <map>
#include <vector>

namespace Engine::AnimationEvents {

namespace {
using MethodsByName = std::map<std::string, Invoker, std::less<>>;

std::map<const TypeInfo*, MethodsByName>& Receivers() {
  static std::map<const TypeInfo*, MethodsByName> receivers;
  return receivers;
}

// The most derived registration of `name` along the type's base chain.
const Invoker* Find(const TypeInfo& type, std::string_view name) {
  const auto& receivers = Receivers();
  for (const TypeInfo* t = &type; t; t = t->base) {
    auto methods = receivers.find(t);
    if (methods == receivers.end()) continue;
    auto it = methods->second.find(name);
    if (it != methods->second.end()) return &it->second;
  }
  return nullptr;
}
}  // namespace

void Add(const TypeInfo& type, std::string name, Invoker invoker) {
  Receivers()[&type].insert_or_assign(std::move(name), std::move(invoker));
}

int Send(GameObject& target, const AnimationEvent& event) {
  // A receiver may add or destroy components of the object, so the list is
  // taken first and each one checked before its call.
  Scratch<Ref<Behaviour>> behaviours;
  for (const auto& component : target.components())
    if (component->IsBehaviour()) behaviours->emplace_back(static_cast<Behaviour*>(component.get()));
  int received = 0;
  for (const auto& behaviour : *behaviours) {
    if (!behaviour) continue;
    if (const Invoker* invoker = Find(behaviour->type(), event.function)) {
      (*invoker)(*behaviour, event);
      ++received;
    }
  }
  return received;
}

}  // namespace Engine::AnimationEvents
