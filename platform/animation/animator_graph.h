#pragma once
// A controller compiled for playback: names resolved to indices, clips and
// events sorted, the parts with mistakes left out and the mistakes listed.
// Animators read it; AnimatorController::Graph() builds it once.
#include "platform/animation/animation_events.h"
#include "platform/animation/animator_controller.h"
#include "platform/engine/math.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The id of a parameter or state name (FNV-1a), as Animator::StringToHash gives it.
int AnimatorHash(std::string_view name);

struct AnimatorGraph {
  // Blend trees have a handful of clips; weights of this many fit on the stack.
  static constexpr size_t kMaxBlendClips = 64;
  struct Parameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    double defaultValue = 0;
  };
  struct Condition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    double threshold = 0;
    bool trigger = false;  // consumed by the transition that tests it
  };
  struct Transition {
    int to = -1;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    double exitTime = 1;
    double duration = 0;
    bool canTransitionToSelf = true;
  };
  struct Clip {
    int clip = -1;  // in the controller's library; -1: no pose
    float length = 1;
    float threshold = 0;
    Vector2 position;
  };
  struct State {
    std::string name;
    int hash = 0;
    bool loop = false;
    float speed = 1;
    int speedParameter = -1;
    AnimatorBlendType blend = AnimatorBlendType::None;
    int blendX = -1;
    int blendY = -1;
    std::vector<Clip> clips;             // one for a plain state; Blend1D by threshold
    std::vector<AnimationEvent> events;  // by normalised time
    std::vector<Transition> transitions;
  };
  struct Layer {
    std::string name;
    float weight = 1;
    int defaultState = -1;  // -1: the layer has no states
    std::vector<State> states;
    std::vector<Transition> anyState;
  };

  std::vector<Parameter> parameters;
  std::vector<Layer> layers;
  std::vector<std::string> problems;

  int FindParameter(int hash) const;  // -1 when there is none
  int FindLayer(std::string_view name) const;
  static int FindState(const Layer& layer, int hash);
  // Seconds of one cycle of the state at these parameter values.
  float Length(const State& state, const std::vector<double>& values) const;
  // How much each of the state's clips counts at these values (summing to
  // 1), into `weights` of state.clips.size() entries.
  void Weights(const State& state, const std::vector<double>& values, std::span<float> weights) const;
};

AnimatorGraph CompileAnimatorGraph(const AnimatorController& controller);

}  // namespace Engine
