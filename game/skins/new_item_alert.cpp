/*
 * Decides whether a badge shows by asking named yes-or-no questions of components. Add files an
 * answer under a type and a name; Ask looks through the target's components for one, and
 * NewItemAlert shows its badge if one of its questions says yes.
 */
#include "game/skins/new_item_alert.h"

#include <map>

namespace Tarnwick {

namespace NewItemQuestions {

namespace {
using ByName = std::map<std::string, Answer, std::less<>>;
std::map<const Engine::TypeInfo*, ByName>& Questions() {
  static std::map<const Engine::TypeInfo*, ByName> questions;
  return questions;
}

const Answer* Find(const Engine::TypeInfo& type, std::string_view name) {
  // Climbs from the component's own type to its bases, so an answer added for a derived type hides
  // the base's answer of the same name.
  for (const Engine::TypeInfo* t = &type; t; t = t->base) {
    auto questions = Questions().find(t);
    if (questions == Questions().end()) continue;
    if (auto it = questions->second.find(name); it != questions->second.end()) return &it->second;
  }
  return nullptr;
}
}  // namespace

void Add(const Engine::TypeInfo& type, std::string name, Answer answer) {
  Questions()[&type].insert_or_assign(std::move(name), std::move(answer));
}

std::optional<bool> Ask(const Engine::GameObject& target, std::string_view name) {
  // The first component with an answer decides, even when it answers false.
  for (const auto& component : target.components())
    if (const Answer* answer = Find(component->type(), name)) return (*answer)(*component);
  return std::nullopt;
}

}  // namespace NewItemQuestions

std::optional<bool> HasNewItems::Invoke() const {
  if (!Target || Method.empty()) return std::nullopt;
  return NewItemQuestions::Ask(*Target, Method);
}

bool NewItemAlert::Check() const {
  for (const HasNewItems& question : _hasNewItems)
    if (question.Invoke().value_or(false)) return true;
  return false;
}

void NewItemAlert::UpdateActive() {
  if (_badge) _badge->SetActive(Check());
}

void NewItemAlert::OnEnable() { UpdateActive(); }

void NewItemAlert::CheckDesign(Engine::LoadContext& context) const {
  context.Push("_hasNewItems");
  for (size_t i = 0; i < _hasNewItems.size(); ++i) {
    const HasNewItems& question = _hasNewItems[i];
    // Tests whether there was an answer, not what it was: false passes, and only a name that no
    // component knows is reported.
    if (!question.Target || question.Invoke()) continue;
    context.Push(i);
    context.Push("Method");
    context.Error("the name of a yes-or-no method that a component of the target answers");
    context.Pop();
    context.Pop();
  }
  context.Pop();
}

}  // namespace Tarnwick
