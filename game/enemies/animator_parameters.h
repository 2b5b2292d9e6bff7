#pragma once
// Animation parameters named by enumeration values. The state machines the
// designers build name their parameters exactly after the values of the
// game's enumerations (EnemyAnimationType::Walk drives "Walk"), so game code
// never spells a parameter name as text.
//
// Tarnwick::AnimatorController is a registry of typed parameter controllers
// over one Engine::Animator (not to be confused with the engine's state
// machine asset, Engine::AnimatorController). Register once which kinds of
// parameter an enumeration names, then set parameters by value:
//
//   _animatorController.AddController<EnemyAnimationType>(AnimatorParamType::Trigger)
//       .AddController<EnemyIntAnimation>(AnimatorParamType::Int);
//   _animatorController.SetTrigger(EnemyAnimationType::Walk);
//
// Every line below goes to the log only while OtherSettings.IsCoreDebugLog is
// set: each applied value ("AnimatorController: called trigger Walk with
// value True"), a second registration of a kind for an enumeration ("...
// trigger controller Tarnwick.EnemyAnimationType is already added!", the
// first one stays), and a set of a kind that is not registered for the
// enumeration ("... is not added!", the animator is left alone).
#include "platform/animation/animator.h"
#include "platform/engine/enum.h"
#include "platform/engine/object.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tarnwick {

enum class AnimatorParamType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
TW_ENUM(AnimatorParamType, Float, Int, Bool, Trigger)

namespace AnimatorParameterText {
// The enumeration's namespace and name with points: "Tarnwick.EnemyAnimationType".
template <class T>
std::string FullTypeName() {
  std::string_view pretty = __PRETTY_FUNCTION__;
  const auto begin = pretty.find("T = ") + 4;
  const auto end = pretty.find_first_of(";]", begin);
  std::string name;
  for (std::string_view rest = pretty.substr(begin, end - begin); !rest.empty();) {
    if (rest.starts_with("::")) {
      name += '.';
      rest.remove_prefix(2);
    } else {
      name += rest.front();
      rest.remove_prefix(1);
    }
  }
  return name;
}

std::string ValueText(float value);  // shortest text that reads back the same: "0.5", "1"
std::string ValueText(int value);
std::string ValueText(bool value);   // "True" / "False"

// "AnimatorController: called {kind} {parameter} with value {value}", when debug logging is on.
void LogCall(std::string_view kind, std::string_view parameter, std::string_view value);
// "AnimatorController: {kind} controller {type} {problem}", when debug logging is on.
void LogControllerError(std::string_view kind, std::string_view typeName, std::string_view problem);
}  // namespace AnimatorParameterText

// What the registry holds, whatever the enumeration and value type.
class IAnimatorParameterController {
 public:
  virtual ~IAnimatorParameterController() = default;
  // One address per controller class: the registry matches classes exactly
  // without a dynamic_cast on every set.
  virtual const void* ClassTag() const = 0;
};

template <class C>
inline constexpr char kAnimatorControllerTag = 0;

// Applies `value` to the parameter named by the enumeration value `trigger`.
template <Engine::NamedEnum T, class V>
class IAnimatorController : public IAnimatorParameterController {
 public:
  virtual void Call(Engine::Animator& animator, T trigger, V value) = 0;
};

template <Engine::NamedEnum T>
class AnimatorFloatController final : public IAnimatorController<T, float> {
 public:
  static constexpr std::string_view kKind = "float";
  const void* ClassTag() const override { return &kAnimatorControllerTag<AnimatorFloatController>; }
  void Call(Engine::Animator& animator, T trigger, float value) override {
    const std::string name = Engine::EnumName(trigger);
    animator.SetFloat(name, value);
    AnimatorParameterText::LogCall(kKind, name, AnimatorParameterText::ValueText(value));
  }
};

template <Engine::NamedEnum T>
class AnimatorIntController final : public IAnimatorController<T, int> {
 public:
  static constexpr std::string_view kKind = "int";
  const void* ClassTag() const override { return &kAnimatorControllerTag<AnimatorIntController>; }
  void Call(Engine::Animator& animator, T trigger, int value) override {
    const std::string name = Engine::EnumName(trigger);
    animator.SetInteger(name, value);
    AnimatorParameterText::LogCall(kKind, name, AnimatorParameterText::ValueText(value));
  }
};

template <Engine::NamedEnum T>
class AnimatorBoolController final : public IAnimatorController<T, bool> {
 public:
  static constexpr std::string_view kKind = "bool";
  const void* ClassTag() const override { return &kAnimatorControllerTag<AnimatorBoolController>; }
  void Call(Engine::Animator& animator, T trigger, bool value) override {
    const std::string name = Engine::EnumName(trigger);
    animator.SetBool(name, value);
    AnimatorParameterText::LogCall(kKind, name, AnimatorParameterText::ValueText(value));
  }
};

// true sets the trigger, false resets it.
template <Engine::NamedEnum T>
class AnimatorTriggerController final : public IAnimatorController<T, bool> {
 public:
  static constexpr std::string_view kKind = "trigger";
  const void* ClassTag() const override { return &kAnimatorControllerTag<AnimatorTriggerController>; }
  void Call(Engine::Animator& animator, T trigger, bool value) override {
    const std::string name = Engine::EnumName(trigger);
    if (value)
      animator.SetTrigger(name);
    else
      animator.ResetTrigger(name);
    AnimatorParameterText::LogCall(kKind, name, AnimatorParameterText::ValueText(value));
  }
};

class AnimatorController {
 public:
  // The animator is not owned; once it is destroyed the sets change nothing.
  explicit AnimatorController(Engine::Animator* animator) : _animator(animator) {}

  // Registers the controller of `paramType` for the enumeration T, at most
  // one of each kind per enumeration. Returns itself so registrations chain.
  template <Engine::NamedEnum T>
  AnimatorController& AddController(AnimatorParamType paramType) {
    switch (paramType) {
      case AnimatorParamType::Float: Add<AnimatorFloatController<T>, T>(); break;
      case AnimatorParamType::Int: Add<AnimatorIntController<T>, T>(); break;
      case AnimatorParamType::Bool: Add<AnimatorBoolController<T>, T>(); break;
      case AnimatorParamType::Trigger: Add<AnimatorTriggerController<T>, T>(); break;
    }
    return *this;
  }

  template <Engine::NamedEnum T>
  void SetFloat(T name, float value) { Apply<AnimatorFloatController<T>>(name, value); }
  template <Engine::NamedEnum T>
  void SetInt(T name, int value) { Apply<AnimatorIntController<T>>(name, value); }
  template <Engine::NamedEnum T>
  void SetBool(T name, bool value) { Apply<AnimatorBoolController<T>>(name, value); }
  // true sets the trigger, false resets it.
  template <Engine::NamedEnum T>
  void SetTrigger(T name, bool value = true) { Apply<AnimatorTriggerController<T>>(name, value); }

  // Resets every trigger the enumeration names, in ascending order of value;
  // does nothing when T has no trigger controller.
  template <Engine::NamedEnum T>
  void ResetAllTriggers() {
    auto* controller = Find<AnimatorTriggerController<T>>();
    Engine::Animator* animator = _animator.get();
    if (!controller || !animator) return;
    std::vector<T> values;
    for (const auto& entry : Engine::EnumEntries<T>()) values.push_back(entry.value);
    std::sort(values.begin(), values.end());
    for (T value : values) controller->Call(*animator, value, false);
  }

 private:
  template <class C>
  C* Find() const {
    for (const auto& controller : _controllers)
      if (controller->ClassTag() == &kAnimatorControllerTag<C>) return static_cast<C*>(controller.get());
    return nullptr;
  }

  template <class C, class T>
  void Add() {
    if (Find<C>()) {
      AnimatorParameterText::LogControllerError(C::kKind, AnimatorParameterText::FullTypeName<T>(),
                                                "is already added!");
      return;
    }
    _controllers.push_back(std::make_unique<C>());
  }

  template <class C, class T, class V>
  void Apply(T name, V value) {
    C* controller = Find<C>();
    if (!controller) {
      AnimatorParameterText::LogControllerError(C::kKind, AnimatorParameterText::FullTypeName<T>(),
                                                "is not added!");
      return;
    }
    if (Engine::Animator* animator = _animator.get()) controller->Call(*animator, name, value);
  }

  Engine::Ref<Engine::Animator> _animator;
  std::vector<std::unique_ptr<IAnimatorParameterController>> _controllers;
};

}  // namespace Tarnwick
