/*
 * Compiles an AnimatorController into an AnimatorGraph and answers lookups, clip weights and
 * lengths on the result. Compiler adds parameters first, then for each layer its states and after
 * them its transitions, because every step resolves names against what is already in the graph. A
 * mistake is appended to problems and compiling carries on, with the faulty element left out or
 * given a usable value. Weights and Length only read the graph; the caller passes the current
 * parameter values in a vector ordered like the graph's parameters.
 */
#include "platform/animation/animator_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine {

int AnimatorHash(std::string_view name) {
  uint32_t h = 2166136261u;
  // Taking unsigned char keeps bytes above 127 from sign-extending and disturbing the upper bits
  // of h. The product wraps modulo 2^32, so the returned int is often negative.
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return static_cast<int>(h);
}

// --- lookups and lengths -----------------------------------------------------

int AnimatorGraph::FindParameter(int hash) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].hash == hash) return int(i);
  return -1;
}

// Matches by name, not hash. AddLayer accepts repeated layer names, and then the first one is
// found.
int AnimatorGraph::FindLayer(std::string_view name) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == name) return int(i);
  return -1;
}

// Static because the compiler calls it on a layer it is still building, before that layer is in
// the graph.
int AnimatorGraph::FindState(const Layer& layer, int hash) {
  for (size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].hash == hash) return int(i);
  return -1;
}

namespace {

// Clips ascending by threshold; clamped to the first and last.
void Weights1D(const std::vector<AnimatorGraph::Clip>& clips, float value, std::span<float> weights) {
  // Only one or two entries are written below, so the rest must be cleared first.
  std::fill(weights.begin(), weights.end(), 0.0f);
  if (value <= clips.front().threshold) {
    weights.front() = 1;
    return;
  }
  for (size_t i = 1; i < clips.size(); ++i) {
    // With thresholds 0, 2, 6 and value 3, i = 1 is skipped and i = 2 gives t = (3 - 2) / (6 - 2)
    // = 0.25, so the weights are 0, 0.75, 0.25. Clips with equal thresholds don't divide by zero,
    // since no value is above one and not above the other.
    if (value > clips[i].threshold) continue;
    // The loop got here because value lies above the previous threshold.
    const float t = (value - clips[i - 1].threshold) / (clips[i].threshold - clips[i - 1].threshold);
    weights[i - 1] = 1 - t;
    weights[i] = t;
    return;
  }
  weights.back() = 1;
}

// Gradient band weights: each clip counts by how far the point is from
// crossing over to any other clip. The clip nearest the point always weighs
// at least one half, so the sum is never zero.
void Weights2D(const std::vector<AnimatorGraph::Clip>& clips, Vector2 point, std::span<float> weights) {
  double total = 0;
  for (size_t i = 0; i < clips.size(); ++i) {
    const Vector2 pi = clips[i].position;
    float w = 1;
    for (size_t j = 0; j < clips.size(); ++j) {
      const Vector2 ij = clips[j].position - pi;
      const float sq = ij.sqrMagnitude();
      // Clips at practically the same position have no direction between them, and dividing by sq
      // would blow up. They skip each other and end up with equal shares.
      if (j == i || sq < 1e-12f) continue;
      // The fraction is how far the point has moved from clip i towards clip j. For clips at (0,0)
      // and (1,0) and the point (0.25,0), the first gets 1 - 0.25 = 0.75 and the second 1 - 0.75 =
      // 0.25.
      w = std::min(w, 1.0f - Vector2::Dot(point - pi, ij) / sq);
    }
    // w is negative once the point lies beyond another clip as seen from this one; such a clip
    // drops out.
    weights[i] = std::max(w, 0.0f);
    total += weights[i];
  }
  // With three or more clips the raw weights need not sum to 1. Clips at (0,0), (1,0), (0,1) and
  // the point (0.5,0.5) give 0.5 each, a total of 1.5, so each ends at a third.
  for (float& w : weights) w = float(w / total);
}

}  // namespace

void AnimatorGraph::Weights(const State& state, const std::vector<double>& values, std::span<float> weights) const {
  // An index of -1, left when a blend parameter could not be resolved, reads as 0. Any other index
  // must lie within values, so it needs an entry for each of the graph's parameters.
  auto value = [&](int parameter) { return parameter >= 0 ? float(values[size_t(parameter)]) : 0.0f; };
  switch (state.blend) {
    case AnimatorBlendType::Blend1D:
      return Weights1D(state.clips, value(state.blendX), weights);
    case AnimatorBlendType::Blend2D:
      return Weights2D(state.clips, {value(state.blendX), value(state.blendY)}, weights);
    case AnimatorBlendType::None:
      break;
  }
  std::fill(weights.begin(), weights.end(), 0.0f);
  weights.front() = 1;
}

float AnimatorGraph::Length(const State& state, const std::vector<double>& values) const {
  if (state.clips.size() == 1) return state.clips.front().length;
  // Fixed size, so a state must not hold more than kMaxBlendClips clips; AddClips enforces that
  // and also leaves at least one, which front() relies on.
  float weights[kMaxBlendClips];
  const size_t n = state.clips.size();
  Weights(state, values, std::span<float>(weights, n));
  double length = 0;
  // Clips of 1 and 2 seconds weighing 0.75 and 0.25 make a cycle of 1.25 seconds.
  for (size_t i = 0; i < n; ++i) length += double(weights[i]) * state.clips[i].length;
  return float(length);
}

// --- compiling ---------------------------------------------------------------

namespace {

bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
  using M = AnimatorConditionMode;
  using T = AnimatorParameterType;
  switch (type) {
    case T::Float:
      return mode == M::Greater || mode == M::Less;
    case T::Int:
      return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEquals;
    case T::Bool:
      return mode == M::If || mode == M::IfNot;
    case T::Trigger:
      return mode == M::If;
  }
  return false;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Builds the path shown in a problem: "layers[0]", "states" and 2 give "layers[0].states[2]",
// while an empty path gives no leading dot.
std::string At(const std::string& path, const char* list, size_t index) {
  return path + (path.empty() ? "" : ".") + list + "[" + std::to_string(index) + "]";
}

// Good for one Run, which moves the graph out. It holds the controller by reference, so the
// controller must outlive it.
class Compiler {
 public:
  explicit Compiler(const AnimatorController& controller) : c_(controller) {
    label_ = c_.path().empty() ? "animator controller " + Quoted(c_.name()) : c_.path() + ".json";
  }

  AnimatorGraph Run() {
    for (size_t i = 0; i < c_.parameters.size(); ++i) AddParameter(c_.parameters[i], At("", "parameters", i));
    if (c_.layers.empty()) Problem("layers", "at least one layer");
    for (size_t i = 0; i < c_.layers.size(); ++i) AddLayer(c_.layers[i], At("", "layers", i));
    return std::move(g_);
  }

 private:
  // Returns void so that callers can write return Problem(...) to report and leave in one
  // statement.
  void Problem(const std::string& where, const std::string& what) {
    g_.problems.push_back(label_ + ": $.fields." + where + ": expected " + what);
  }

  void AddParameter(const AnimatorParameter& p, const std::string& where) {
    if (p.name.empty()) return Problem(where + ".name", "a parameter name");
    const int hash = AnimatorHash(p.name);
    // Later lookups go by hash, so two different names with one hash can't both stay. The message
    // tells a repeated name from such a collision.
    if (int other = g_.FindParameter(hash); other >= 0)
      return Problem(where + ".name", g_.parameters[size_t(other)].name == p.name
                                          ? "a name no other parameter has, not " + Quoted(p.name)
                                          : Quoted(p.name) + " hashes like " + Quoted(g_.parameters[size_t(other)].name) +
                                                "; rename one of them");
    double value = p.defaultValue.value;
    // Rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    if (p.type == AnimatorParameterType::Int) value = std::round(value);
    if (p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger) value = value != 0 ? 1 : 0;
    // The position here is the index that states and conditions store, so entries must not be
    // reordered or removed later. It can be lower than the controller's index when an earlier
    // parameter was refused.
    g_.parameters.push_back({p.name, hash, p.type, value});
  }

  // A float parameter that a state reads; -1 (with a problem) when there is none.
  int FloatParameter(const std::string& name, const std::string& where) {
    const int i = g_.FindParameter(AnimatorHash(name));
    // The name is compared as well, since an unknown name may share its hash with an existing
    // parameter.
    if (i < 0 || g_.parameters[size_t(i)].name != name) {
      Problem(where, "a parameter of the controller, not " + Quoted(name));
      return -1;
    }
    if (g_.parameters[size_t(i)].type != AnimatorParameterType::Float) {
      Problem(where, "a Float parameter; " + Quoted(name) + " is " +
                         EnumName(g_.parameters[size_t(i)].type));
      return -1;
    }
    return i;
  }

  void AddLayer(const AnimatorLayer& l, const std::string& where) {
    AnimatorGraph::Layer layer;
    layer.name = l.name;
    layer.weight = Mathf::Clamp01(l.weight);
    if (l.weight != layer.weight) Problem(where + ".weight", "a weight from 0 to 1");
    // All states go in before the default state and the transitions are resolved, so a transition
    // may lead to a state listed later.
    for (size_t i = 0; i < l.states.size(); ++i) AddState(layer, l.states[i], At(where, "states", i));
    if (layer.states.empty()) {
      Problem(where + ".states", "at least one state");
    } else if (l.defaultState.empty()) {
      layer.defaultState = 0;
    } else {
      layer.defaultState = AnimatorGraph::FindState(layer, AnimatorHash(l.defaultState));
      if (layer.defaultState < 0) {
        Problem(where + ".defaultState", "a state of the layer, not " + Quoted(l.defaultState));
        layer.defaultState = 0;
      }
    }
    for (size_t i = 0; i < l.transitions.size(); ++i) AddTransition(layer, l.transitions[i], At(where, "transitions", i));
    // A layer without states is still added, with defaultState -1, so layer indices match the
    // controller's.
    g_.layers.push_back(std::move(layer));
  }

  void AddState(AnimatorGraph::Layer& layer, const AnimatorState& s, const std::string& where) {
    if (s.name.empty()) return Problem(where + ".name", "a state name");
    if (s.name == AnimatorController::kAnyState) return Problem(where + ".name", "a name other than \"Any State\"");
    AnimatorGraph::State state;
    state.name = s.name;
    state.hash = AnimatorHash(s.name);
    // Compares hashes, so a different name with the same hash is refused too.
    if (AnimatorGraph::FindState(layer, state.hash) >= 0)
      return Problem(where + ".name", "a name no other state of the layer has, not " + Quoted(s.name));
    state.loop = s.loop;
    state.speed = s.speed;
    if (!s.speedParameter.empty()) state.speedParameter = FloatParameter(s.speedParameter, where + ".speedParameter");
    AddClips(state, s, where);
    for (size_t i = 0; i < s.events.size(); ++i) AddEvent(state, s.events[i], At(where, "events", i));
    // Stable, so events at the same time keep the order they have in the controller.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.normalizedTime < b.normalizedTime; });
    layer.states.push_back(std::move(state));
  }

  int ClipIndex(const std::string& name, const std::string& where) {
    // A state without a clip name is allowed: it gets -1 and no problem is listed.
    if (name.empty()) return -1;
    const AnimationLibrary* library = c_.clips.get();
    if (!library) {
      Problem("clips", "an animation library for the clip " + Quoted(name) + " at " + where);
      return -1;
    }
    const int index = library->FindClip(name);
    if (index < 0) Problem(where, "a clip of " + library->path() + ", not " + Quoted(name));
    return index;
  }

  float ClipLength(float length, const std::string& where) {
    // Written so that NaN fails as well as zero and negatives; all of them become 1 second, which
    // keeps the cycle length above zero.
    if (length > 0) return length;
    Problem(where, "a length above 0 seconds");
    return 1;
  }

  void AddClips(AnimatorGraph::State& state, const AnimatorState& s, const std::string& where) {
    const AnimatorBlendTree& blend = s.blend;
    state.blend = blend.type;
    if (blend.type == AnimatorBlendType::None) {
      if (!blend.clips.empty()) Problem(where + ".blend.type", "Blend1D or Blend2D for a blend tree with clips");
      state.clips.push_back({ClipIndex(s.clip, where + ".clip"), ClipLength(s.length, where + ".length"), 0, {}});
      return;
    }
    state.blendX = FloatParameter(blend.parameter, where + ".blend.parameter");
    if (blend.type == AnimatorBlendType::Blend2D)
      state.blendY = FloatParameter(blend.parameterY, where + ".blend.parameterY");
    if (blend.clips.size() > AnimatorGraph::kMaxBlendClips)
      Problem(where + ".blend.clips", "at most " + std::to_string(AnimatorGraph::kMaxBlendClips) + " clips");
    // Clips past the limit are dropped in the controller's order, before sorting: of 70 clips the
    // first 64 stay, whatever their thresholds.
    for (size_t i = 0; i < std::min(blend.clips.size(), AnimatorGraph::kMaxBlendClips); ++i) {
      const AnimatorBlendClip& clip = blend.clips[i];
      const std::string at = At(where + ".blend", "clips", i);
      state.clips.push_back({ClipIndex(clip.clip, at + ".clip"), ClipLength(clip.length, at + ".length"),
                             clip.threshold, clip.position});
    }
    if (state.clips.empty()) {
      Problem(where + ".blend.clips", "at least one clip");
      // Weights and Length need at least one clip, so an empty blend tree gets one without a pose,
      // lasting 1 second.
      state.clips.push_back({-1, 1, 0, {}});
    }
    // Weights1D walks the thresholds upwards and needs them ascending; Weights2D works in any
    // order.
    if (blend.type == AnimatorBlendType::Blend1D)
      std::stable_sort(state.clips.begin(), state.clips.end(),
                       [](const auto& a, const auto& b) { return a.threshold < b.threshold; });
  }

  void AddEvent(AnimatorGraph::State& state, const AnimationEvent& e, const std::string& where) {
    if (e.function.empty()) return Problem(where + ".function", "the name of the method to call");
    AnimationEvent event = e;
    // An event outside the range is kept at the nearest end: 1.2 is reported and becomes 1.
    event.normalizedTime = Mathf::Clamp01(e.normalizedTime);
    if (event.normalizedTime != e.normalizedTime) Problem(where + ".normalizedTime", "a time from 0 to 1");
    state.events.push_back(std::move(event));
  }

  void AddTransition(AnimatorGraph::Layer& layer, const AnimatorTransition& t, const std::string& where) {
    const bool fromAny = t.from == AnimatorController::kAnyState;
    const int from = fromAny ? -1 : AnimatorGraph::FindState(layer, AnimatorHash(t.from));
    if (!fromAny && from < 0)
      return Problem(where + ".from", "a state of the layer or \"Any State\", not " + Quoted(t.from));
    AnimatorGraph::Transition transition;
    transition.to = AnimatorGraph::FindState(layer, AnimatorHash(t.to));
    if (transition.to < 0) return Problem(where + ".to", "a state of the layer, not " + Quoted(t.to));
    // One bad condition drops the whole transition, because without that test it could start when
    // it should not.
    for (size_t i = 0; i < t.conditions.size(); ++i)
      if (!AddCondition(transition, t.conditions[i], At(where, "conditions", i))) return;
    if (!t.hasExitTime && t.conditions.empty())
      return Problem(where, "conditions or an exit time; without either it would start again every frame");
    transition.hasExitTime = t.hasExitTime;
    // Only negative values are raised to 0; an exit time above 1, such as 2.5, is kept.
    transition.exitTime = std::max(0.0f, t.exitTime);
    if (t.exitTime < 0) Problem(where + ".exitTime", "an exit time of 0 or more");
    transition.duration = std::max(0.0f, t.duration);
    if (t.duration < 0) Problem(where + ".duration", "a duration of 0 or more seconds");
    transition.canTransitionToSelf = t.canTransitionToSelf;
    (fromAny ? layer.anyState : layer.states[size_t(from)].transitions).push_back(std::move(transition));
  }

  bool AddCondition(AnimatorGraph::Transition& transition, const AnimatorCondition& c, const std::string& where) {
    const int p = g_.FindParameter(AnimatorHash(c.parameter));
    if (p < 0 || g_.parameters[size_t(p)].name != c.parameter) {
      Problem(where + ".parameter", "a parameter of the controller, not " + Quoted(c.parameter));
      return false;
    }
    const AnimatorParameterType type = g_.parameters[size_t(p)].type;
    if (!ModeFits(c.mode, type)) {
      Problem(where + ".mode", "a mode that tests " + EnumName(type) + " parameters, not " + EnumName(c.mode));
      return false;
    }
    // Int defaults are rounded the same way, so Equals compares whole numbers: a threshold of 2.5
    // tests for 3.
    const double threshold = type == AnimatorParameterType::Int ? std::round(c.threshold) : double(c.threshold);
    transition.conditions.push_back({p, c.mode, threshold, type == AnimatorParameterType::Trigger});
    return true;
  }

  const AnimatorController& c_;
  std::string label_;
  AnimatorGraph g_;
};

}  // namespace

AnimatorGraph CompileAnimatorGraph(const AnimatorController& controller) { return Compiler(controller).Run(); }

}  // namespace Engine
