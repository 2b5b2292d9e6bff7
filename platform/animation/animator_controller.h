#pragma once
// Animator controllers: the state machines animators play, written by hand
// as JSON assets:
//
//   {"type": "AnimatorController", "fields": {
//     "parameters": [{"name": "Open", "type": "Bool"},
//                    {"name": "Slam", "type": "Trigger"},
//                    {"name": "Speed", "type": "Float", "default": 1}],
//     "layers": [{"name": "Base", "defaultState": "Closed",
//       "states": [
//         {"name": "Closed", "length": 1, "loop": true},
//         {"name": "Opening", "length": 0.5, "speedParameter": "Speed",
//          "events": [{"normalizedTime": 1, "function": "DoorOpened"}]},
//         {"name": "Walk", "loop": true, "blend": {"type": "Blend1D", "parameter": "Speed",
//          "clips": [{"length": 1.2, "threshold": 0}, {"length": 0.6, "threshold": 1}]}}],
//       "transitions": [
//         {"from": "Closed", "to": "Opening", "conditions": [{"parameter": "Open", "mode": "If"}]},
//         {"from": "Opening", "to": "Closed", "hasExitTime": true, "exitTime": 1, "duration": 0.1},
//         {"from": "Any State", "to": "Closed", "conditions": [{"parameter": "Slam", "mode": "If"}]}]}]}}
//
// Poses: "clips" names an animation library (a model file,
// "models/door.glb"), and a state's or blend clip's "clip" names one of its
// clips. The clip is stretched over the state's length, so the length alone
// still decides when events fire and transitions leave; a state without a
// clip holds the rest pose. Each frame the animator blends the poses of the
// playing states (blend weights, transitions, then layers in order, each
// over the ones before by its weight, on the bones its clips move) and sets
// the bones' local positions, rotations and scales; bones are the objects
// under the animator named as the clips' targets. A bone no clip moves is
// left alone, and the rest pose is the one the bones had when the animator
// first played.
//
// Units: a state's length is seconds of one cycle at speed 1; event times and
// exit times are normalised, in cycles of the state (0.5 is half way through
// the first cycle, 2.5 half way through the third); transition durations are
// seconds.
//
// How it plays (the Animator follows these rules):
//   - Each layer plays its default state (the first state when none is named)
//     from time 0. A state's normalised time keeps counting past 1: a looping
//     state starts its cycle again, one that does not loop holds its last pose.
//   - Each frame a state advances by delta x animator speed x state speed x
//     the speed parameter's value, divided by its length. Speeds below 0 count
//     as 0: states play forwards only.
//   - A blend tree's length mixes its clips' lengths by the weights of its
//     parameters' values. Blend1D: between the two clips whose thresholds
//     enclose the value, linearly, clamped to the first and last clip.
//     Blend2D: clips at 2D positions, weighted by gradient bands (freeform
//     cartesian blending), so a point on a clip's position plays that clip.
//   - After a layer advanced, and when it is not in a transition, its
//     transitions are tried: first those from "Any State", then those of the
//     current state, each list in order; the first one whose conditions all
//     hold (and whose exit point this frame's step passed, if it has exit
//     time) starts. At most one transition starts per layer and frame.
//   - Exit point: the step passed normalised time exitTime. An exit time
//     below 1 is also passed at exitTime + 1, + 2, ..., so a looping state
//     may leave on a later cycle when its conditions hold only then.
//   - A transition consumes the triggers its conditions test. A trigger that
//     no transition uses stays set until one does or ResetTrigger.
//   - A transition of duration 0 switches at once; a longer one plays both
//     states (events of both fire) until the duration has passed, and no
//     other transition starts meanwhile. A transition from "Any State" with
//     canTransitionToSelf false does not start while its target is playing.
//   - An event fires once each time its state's time passes its point, also
//     when one frame steps over it or over several cycles, and on every
//     cycle of a looping state; an event at the time a state is entered at
//     (0, or where Play put it) fires on its first step.
//
// Mistakes that loading cannot see (a transition to a state that does not
// exist, a condition that does not fit its parameter) are listed by
// Problems(): they are content errors when the controller is loaded from a
// file, and logged once when a controller built in code is first used (only
// the part they concern is left out).
#include "platform/animation/animation_clip.h"
#include "platform/animation/animation_events.h"
#include "platform/engine/content.h"
#include "platform/engine/enum.h"
#include "platform/engine/math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
TW_ENUM(AnimatorParameterType, Float, Int, Bool, Trigger)

// If/IfNot test bools (If also triggers); Greater/Less floats and ints;
// Equals/NotEquals ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };
TW_ENUM(AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEquals)

enum class AnimatorBlendType { None, Blend1D, Blend2D };
TW_ENUM(AnimatorBlendType, None, Blend1D, Blend2D)

// A parameter's starting value: a number, or true/false for bools and triggers.
struct AnimatorParameterDefault {
  float value = 0;
};
template <>
struct FieldTraits<AnimatorParameterDefault> {
  static void Load(const Json& j, AnimatorParameterDefault& v, LoadContext& ctx);
};

struct AnimatorParameter {
  template <class V>
  void Reflect(V& v) {
    v("name", name);
    v("type", type);
    v("default", defaultValue);
  }
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  AnimatorParameterDefault defaultValue;
};

struct AnimatorCondition {
  template <class V>
  void Reflect(V& v) {
    v("parameter", parameter);
    v("mode", mode);
    v("threshold", threshold);
  }
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;  // rounded to a whole number for int parameters
};

struct AnimatorTransition {
  template <class V>
  void Reflect(V& v) {
    v("from", from);
    v("to", to);
    v("conditions", conditions);
    v("hasExitTime", hasExitTime);
    v("exitTime", exitTime);
    v("duration", duration);
    v("canTransitionToSelf", canTransitionToSelf);
  }
  std::string from;  // a state of the layer, or "Any State"
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // normalised
  float duration = 0;  // seconds
  bool canTransitionToSelf = true;
};

struct AnimatorBlendClip {
  template <class V>
  void Reflect(V& v) {
    v("length", length);
    v("threshold", threshold);
    v("position", position);
    v("clip", clip);
  }
  float length = 1;     // seconds
  float threshold = 0;  // Blend1D
  Vector2 position;     // Blend2D
  std::string clip;     // a clip of the controller's library; empty: no pose
};

struct AnimatorBlendTree {
  template <class V>
  void Reflect(V& v) {
    v("type", type);
    v("parameter", parameter);
    v("parameterY", parameterY);
    v("clips", clips);
  }
  AnimatorBlendType type = AnimatorBlendType::None;
  std::string parameter;   // the value along thresholds, or x of a 2D position
  std::string parameterY;  // Blend2D
  std::vector<AnimatorBlendClip> clips;
};

struct AnimatorState {
  template <class V>
  void Reflect(V& v) {
    v("name", name);
    v("clip", clip);
    v("length", length);
    v("loop", loop);
    v("speed", speed);
    v("speedParameter", speedParameter);
    v("blend", blend);
    v("events", events);
  }
  std::string name;
  std::string clip;  // a clip of the controller's library; empty: no pose
  float length = 1;  // seconds; a blend tree takes its clips' lengths instead
  bool loop = false;
  float speed = 1;
  std::string speedParameter;  // a float parameter that multiplies the speed; empty: none
  AnimatorBlendTree blend;
  std::vector<AnimationEvent> events;
};

struct AnimatorLayer {
  template <class V>
  void Reflect(V& v) {
    v("name", name);
    v("weight", weight);
    v("defaultState", defaultState);
    v("states", states);
    v("transitions", transitions);
  }
  std::string name;
  float weight = 1;  // how much the layer's pose counts; the renderer reads it
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
};

struct AnimatorGraph;

class AnimatorController : public Asset {
  TW_REFLECT(AnimatorController, Asset)
 public:
  static constexpr std::string_view kAnyState = "Any State";

  template <class V>
  void Reflect(V& v) {
    Asset::Reflect(v);
    v("clips", clips);
    v("parameters", parameters);
    v("layers", layers);
  }
  AnimatorController();
  ~AnimatorController() override;

  Ref<AnimationLibrary> clips;  // null: the states pose nothing
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;  // at least one

  // One line per mistake, naming the controller and the field; empty when
  // the controller is sound.
  const std::vector<std::string>& Problems() const;
  // Content loading and check-content report the problems as errors.
  void CheckLoaded(std::vector<std::string>& problems) const override;
  // The controller compiled for playback. Built on first use, after which the
  // data above must not change.
  const AnimatorGraph& Graph() const;

 private:
  mutable std::unique_ptr<AnimatorGraph> graph_;
};

}  // namespace Engine
