#pragma once
// Animation events: a state of a controller names methods to call at points of
// its cycle, and the animator calls them on the behaviours of its object, the
// way a message is sent: every behaviour there whose type has a method of that
// name receives it (disabled ones too), behaviours on other objects do not.
//
// C++ cannot look methods up by name, so a behaviour lists the methods it
// receives once, next to its fields, and its type is registered once:
//
//   class DoorSounds : public Engine::Behaviour {
//     TW_REFLECT(DoorSounds, Engine::Behaviour)
//    public:
//     template <class R>
//     static void AnimationEventMethods(R& r) {
//       r("Creak", &DoorSounds::Creak);
//       r("Knock", &DoorSounds::Knock);  // void Knock(const Engine::AnimationEvent&)
//     }
//     void Creak();
//     void Knock(const Engine::AnimationEvent& event);
//   };
//   ...
//   Engine::AnimationEvents::Register<DoorSounds>();  // in the module's register function
//
// A type inherits the methods registered for its base types; when both list
// the same name, the most derived one is called.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <functional>
#include <string>
#include <type_traits>

namespace Engine {

// One event of a state, as designers write it and as receivers get it.
struct AnimationEvent {
  template <class V>
  void Reflect(V& v) {
    v("normalizedTime", normalizedTime);
    v("function", function);
    v("stringParameter", stringParameter);
    v("floatParameter", floatParameter);
    v("intParameter", intParameter);
  }
  // Where in one cycle of the state it fires: 0 is the start, 1 the end.
  float normalizedTime = 0;
  std::string function;  // the name of the method to call
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

namespace AnimationEvents {

using Invoker = std::function<void(Behaviour& receiver, const AnimationEvent& event)>;

// The receivable method `name` of behaviours of `type`; a second call for the
// same type and name replaces the first.
void Add(const TypeInfo& type, std::string name, Invoker invoker);

// Collects the methods a type lists in its AnimationEventMethods.
template <class T>
class MethodList {
 public:
  void operator()(std::string name, void (T::*method)()) {
    Add(T::StaticType(), std::move(name), [method](Behaviour& b, const AnimationEvent&) { (static_cast<T&>(b).*method)(); });
  }
  void operator()(std::string name, void (T::*method)(const AnimationEvent&)) {
    Add(T::StaticType(), std::move(name),
        [method](Behaviour& b, const AnimationEvent& e) { (static_cast<T&>(b).*method)(e); });
  }
};

template <class T>
void Register() {
  static_assert(std::is_base_of_v<Behaviour, T>, "animation events are received by behaviours");
  MethodList<T> list;
  T::AnimationEventMethods(list);
}

// Calls the event's method on every behaviour of `target` that receives it;
// returns how many did.
int Send(GameObject& target, const AnimationEvent& event);

}  // namespace AnimationEvents
}  // namespace Engine
