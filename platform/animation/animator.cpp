/*
 * Plays an AnimatorController's state machines on a hierarchy of bones. Once a frame AdvanceAll
 * steps the enabled animators: Advance moves each layer's states and transitions and collects the
 * events passed, Pose blends the sampled clips over the rest pose and writes the bones, and Send
 * delivers the events last. The playing state in run_ is bound lazily: clearing it makes the next
 * call through Bound start again from the controller's defaults. rig_ separately caches the bones
 * found for the clip library. State times count cycles, not seconds, and a state index below zero
 * means none.
 */
#include "platform/animation/animator.h"

#include "platform/engine/log.h"
#include "platform/engine/scratch.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Enabled animators in the order they were enabled; null where one left
// during a pass. Never freed, because animators still alive at exit remove
// themselves when the world is torn down, after function statics would be.
std::vector<Animator*>& Enabled() {
  static auto* list = new std::vector<Animator*>();
  return *list;
}

// Entries are nulled and not erased because AdvanceAll may be walking the list by index; it sweeps
// the nulls out after its pass. An animator that is not in the list changes nothing.
void Forget(Animator* animator) { std::replace(Enabled().begin(), Enabled().end(), animator, (Animator*)nullptr); }

// The first exit point after the step's start: exitTime itself, or for an
// exit time below 1 the same point of a later cycle.
bool PassedExitPoint(double exitTime, double from, double to) {
  if (to <= from) return false;
  // For exit time 0.75 and a step from 1.9 to 2.8, floor(1.15) + 1 is 2, so the point is 2.75 and
  // is passed. A step that starts exactly on the point looks to the next cycle, so one point does
  // not count twice. An exit time of 1 or more is a single point.
  const double point = exitTime < 1 ? exitTime + std::floor(from - exitTime) + 1 : exitTime;
  return point > from && point <= to;
}

// Values of each parameter type are held as doubles, with nonzero meaning set for If and IfNot.
// Equals and NotEquals compare exactly, without a tolerance.
bool Holds(const AnimatorGraph::Condition& c, double value) {
  switch (c.mode) {
    case AnimatorConditionMode::If:
      return value != 0;
    case AnimatorConditionMode::IfNot:
      return value == 0;
    case AnimatorConditionMode::Greater:
      return value > c.threshold;
    case AnimatorConditionMode::Less:
      return value < c.threshold;
    case AnimatorConditionMode::Equals:
      return value == c.threshold;
    case AnimatorConditionMode::NotEquals:
      return value != c.threshold;
  }
  return false;
}

std::string QuotedName(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

int Animator::StringToHash(std::string_view name) { return AnimatorHash(name); }

// Direct children come first, then each child's whole subtree in turn, so a deep match under the
// first child wins over a shallower one under the second. The root itself is not considered; null
// when nothing matches.
Transform* FindBone(Transform* root, std::string_view name) {
  for (Transform* child : root->children())
    if (child->gameObject()->name() == name) return child;
  for (Transform* child : root->children())
    if (Transform* found = FindBone(child, name)) return found;
  return nullptr;
}

// Collects each match below the root, a parent before its descendants.
std::vector<Transform*> FindBones(Transform* root, std::string_view name) {
  std::vector<Transform*> found;
  for (Transform* child : root->children()) {
    if (child->gameObject()->name() == name) found.push_back(child);
    for (Transform* below : FindBones(child, name)) found.push_back(below);
  }
  return found;
}

// The list holds raw pointers, so this one has to leave it before the memory goes, whether or not
// OnDisable ran.
Animator::~Animator() { Forget(this); }

void Animator::OnEnable() {
  // The static's initialiser runs once, at the first enable, so a single hook serves all animators
  // however often they are enabled.
  static const int hook = World::Get().AddHook(FramePhase::AfterRoutines, [] { AdvanceAll(); });
  (void)hook;
  Enabled().push_back(this);
}

void Animator::OnDisable() {
  Forget(this);
  // Without the flag, the next enable starts from the default states and parameter values.
  if (!keepStateOnDisable_) run_ = {};
}

void Animator::AdvanceAll() {
  auto& list = Enabled();
  const size_t count = list.size();  // animators enabled during the pass start next frame
  // Walks by index because an enable during the pass may move the list's storage, and reads each
  // entry afresh because an earlier animator's events may have disabled a later one.
  for (size_t i = 0; i < count; ++i)
    if (Animator* a = list[i])
      a->Advance(a->updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
  std::erase(list, nullptr);
}

// --- binding -------------------------------------------------------------------

void Animator::SetController(AnimatorController* controller) {
  // Even setting the same controller again restarts playback, since the cleared run no longer
  // names a source.
  controller_.Reset(controller);
  run_ = {};
}

// Parameters, layer weights and states return to their defaults at the next use; the bones cached
// in rig_ stay.
void Animator::Rebind() { run_ = {}; }

// The parameter and layer methods go through here before they touch run_: afterwards its values
// and layers match the returned graph in number and order. Without a controller the old run is
// dropped, so there are no layers left.
const AnimatorGraph* Animator::Bound() const {
  AnimatorController* controller = controller_.get();
  if (!controller) {
    run_ = {};
    return nullptr;
  }
  if (run_.source.get() != controller) Bind();
  return &controller->Graph();
}

void Animator::Bind() const {
  const AnimatorGraph& graph = controller_->Graph();
  run_.source = controller_;
  run_.values.clear();
  // Values lie in the order of the graph's parameters, so one index serves for both lists.
  for (const auto& p : graph.parameters) run_.values.push_back(p.defaultValue);
  run_.layers.assign(graph.layers.size(), {});
  for (size_t i = 0; i < graph.layers.size(); ++i) {
    run_.layers[i].weight = graph.layers[i].weight;
    run_.layers[i].current = Playing(graph.layers[i].defaultState, 0);
  }
}

// --- posing ----------------------------------------------------------------------

namespace {

// The zero mask marks these values as a base that no clip has set. A missing bone still gets an
// entry, which keeps the lists aligned with the library's targets.
BonePose RestOf(const Transform* t) {
  return t ? BonePose{t->localPosition(), t->localRotation(), t->localScale(), 0} : BonePose{};
}

// Adds `w` of `pose` into `sum`; rotations on the side of the first one
// added, so that opposite signs of one rotation do not cancel.
void SetPose(Transform* bone, const BonePose& pose) {
  // Parts that no clip set are not written, so whatever else moves them keeps its effect.
  if (!bone || !pose.mask) return;
  if (pose.mask & BonePose::kPosition) bone->SetLocalPosition(pose.position);
  if (pose.mask & BonePose::kRotation) bone->SetLocalRotation(pose.rotation);
  if (pose.mask & BonePose::kScale) bone->SetLocalScale(pose.scale);
}

void Accumulate(BonePose& sum, const BonePose& pose, float w, bool first) {
  Quaternion q = pose.rotation;
  // The sign is compared before the sum is cleared, and only from the second pose on, because at
  // the first one the sum still holds leftovers of an earlier layer or frame. The weighted sums
  // are not divided here; Pose does that.
  if (!first && Quaternion::Dot(sum.rotation, q) < 0) q = {-q.x, -q.y, -q.z, -q.w};
  if (first) sum = {Vector3::zero(), {0, 0, 0, 0}, Vector3::zero(), 0};
  sum.position = sum.position + pose.position * w;
  sum.rotation = {sum.rotation.x + q.x * w, sum.rotation.y + q.y * w, sum.rotation.z + q.z * w, sum.rotation.w + q.w * w};
  sum.scale = sum.scale + pose.scale * w;
  sum.mask |= pose.mask;
}

}  // namespace

void Animator::BindRig() const {
  const AnimationLibrary* library = controller_->clips.get();
  // Bones are looked up again only when the library changes. The rest pose is whatever the bones
  // hold at that moment.
  if (rig_.library == library) return;
  rig_ = {};
  rig_.library = library;
  if (!library) return;
  const size_t n = library->targets.size();
  Transform* root = avatarRoot_ ? avatarRoot_.get() : transform();
  for (const std::string& name : library->targets) {
    Transform* bone = FindBone(root, name);
    rig_.bones.emplace_back(bone);
    rig_.rest.push_back(RestOf(bone));
    // Other bones of the same name under the root are paired with the target's index, so that they
    // receive the same pose as the first.
    for (Transform* copy : FindBones(root, name))
      if (copy != bone) rig_.copies.emplace_back(rig_.bones.size() - 1, copy);
  }
  rig_.result.resize(n);
  rig_.layer.resize(n);
  rig_.clip.resize(n);
  rig_.layerWeight.resize(n);
}

void Animator::AddStatePose(const AnimatorGraph& graph, const AnimatorGraph::State& state, const Playing& playing,
                            float weight) {
  // A fixed buffer, so a state may have at most kMaxBlendClips clips.
  float weights[AnimatorGraph::kMaxBlendClips];
  graph.Weights(state, run_.values, std::span<float>(weights, state.clips.size()));
  // Clips are stretched over the state's cycle; one that does not loop holds its end.
  const double cycle = state.loop ? playing.time - std::floor(playing.time) : std::min(playing.time, 1.0);
  for (size_t c = 0; c < state.clips.size(); ++c) {
    const int clip = state.clips[c].clip;
    const float w = weights[c] * weight;
    if (w <= 0) continue;
    // A clip-less state counts as the rest pose, so fading out of it is smooth.
    std::copy(rig_.rest.begin(), rig_.rest.end(), rig_.clip.begin());
    if (clip >= 0) rig_.library->Sample(clip, float(cycle * rig_.library->clips[size_t(clip)].length), rig_.clip);
    for (size_t b = 0; b < rig_.clip.size(); ++b) {
      // A bone's weight of zero marks the first pose added in this layer, so it must be raised
      // after the call and not before.
      Accumulate(rig_.layer[b], rig_.clip[b], w, rig_.layerWeight[b] == 0);
      rig_.layerWeight[b] += w;
    }
  }
}

void Animator::Pose(const AnimatorGraph& graph) {
  BindRig();
  if (!rig_.library) return;
  // Starting from the rest pose each frame keeps the previous frame's result from leaking into
  // partly weighted layers.
  std::copy(rig_.rest.begin(), rig_.rest.end(), rig_.result.begin());
  for (size_t i = 0; i < run_.layers.size(); ++i) {
    const LayerRun& run = run_.layers[i];
    if (run.weight <= 0 || run.current.state < 0) continue;
    std::fill(rig_.layerWeight.begin(), rig_.layerWeight.end(), 0.0f);
    const auto& states = graph.layers[i].states;
    // Transitions without a duration switch at once and do not set `next`, so the divisor is above
    // zero. At 0.1 of 0.4 seconds the fade is 0.25: the current state counts 0.75 and the next one
    // 0.25.
    const float fade = run.next.state >= 0 ? float(run.transitionTime / run.transitionDuration) : 0.0f;
    AddStatePose(graph, states[size_t(run.current.state)], run.current, 1 - fade);
    if (run.next.state >= 0) AddStatePose(graph, states[size_t(run.next.state)], run.next, fade);
    // Each layer lies over the ones before by its weight, on the bones its clips set.
    for (size_t b = 0; b < rig_.result.size(); ++b) {
      const float total = rig_.layerWeight[b];
      BonePose& out = rig_.result[b];
      const BonePose& in = rig_.layer[b];
      if (total <= 0 || !in.mask) continue;
      const float w = run.weight;
      // Dividing by the total turns the sums into averages; for the rotation, scaling to unit
      // length does the same job.
      const Quaternion q = UnitQuaternion(in.rotation);
      const Vector3 position = in.position * (1 / total), scale = in.scale * (1 / total);
      const bool whole = w >= 1;
      // A layer of weight 0.25 moves a bone a quarter of the way: from x 2 below towards its own 6
      // gives 3.
      out.position = whole ? position : Vector3::LerpUnclamped(out.position, position, w);
      out.rotation = whole ? q : Quaternion::Slerp(out.rotation, q, w);
      out.scale = whole ? scale : Vector3::LerpUnclamped(out.scale, scale, w);
      out.mask |= in.mask;
    }
  }
  // Bones are written once, after all layers are combined, so they do not pass through
  // half-blended poses.
  for (size_t b = 0; b < rig_.bones.size(); ++b) SetPose(rig_.bones[b].get(), rig_.result[b]);
  for (const auto& [b, copy] : rig_.copies) SetPose(copy.get(), rig_.result[b]);
}

void Animator::Warn(const std::string& key, const std::string& message) const {
  // Each key warns once per animator, which keeps a mistake repeated every frame from filling the
  // log.
  if (warned_.insert(key).second) Log::Warning("Animator of " + QuotedName(gameObject()->name()) + ": " + message);
}

// --- parameters ----------------------------------------------------------------

int Animator::Parameter(int id, std::string_view name, Kind kind) const {
  const AnimatorGraph* graph = Bound();
  int i = graph ? graph->FindParameter(id) : -1;
  // Two names can share a hash, so the name decides when the caller gave one. An empty name means
  // only the id is known.
  if (i >= 0 && !name.empty() && graph->parameters[size_t(i)].name != name) i = -1;
  if (i < 0) {
    Warn("parameter " + std::to_string(id),
         "no parameter " + (name.empty() ? "with id " + std::to_string(id) : QuotedName(name)));
    return -1;
  }
  const auto& p = graph->parameters[size_t(i)];
  // A trigger may be read and set as a bool, but not the other way round. After a mismatch or an
  // unknown id the caller gets -1, so Set does nothing and Get returns 0.
  if (p.type != kind && !(kind == Kind::Bool && p.type == Kind::Trigger)) {
    Warn("type " + std::to_string(id) + " " + EnumName(kind),
         "parameter " + QuotedName(p.name) + " is a " + EnumName(p.type) + ", not a " + EnumName(kind));
    return -1;
  }
  return i;
}

void Animator::Set(int id, std::string_view name, Kind kind, double value) {
  if (int i = Parameter(id, name, kind); i >= 0) run_.values[size_t(i)] = value;
}

double Animator::Get(int id, std::string_view name, Kind kind) const {
  const int i = Parameter(id, name, kind);
  return i >= 0 ? run_.values[size_t(i)] : 0.0;
}

// Asks without a warning, unlike Get and Set, so it suits optional parameters.
bool Animator::HasParameter(std::string_view name) const {
  const AnimatorGraph* graph = Bound();
  const int i = graph ? graph->FindParameter(StringToHash(name)) : -1;
  return i >= 0 && graph->parameters[size_t(i)].name == name;
}

// --- layers and states ---------------------------------------------------------

int Animator::layerCount() const {
  Bound();
  return int(run_.layers.size());
}

// Null for an index out of range or when there is no controller. A result that is not null
// therefore also means controller_ is set, which GetLayerName and Info rely on.
const Animator::LayerRun* Animator::Layer(int layer) const {
  Bound();
  return layer >= 0 && layer < int(run_.layers.size()) ? &run_.layers[size_t(layer)] : nullptr;
}

std::string Animator::GetLayerName(int layer) const {
  return Layer(layer) ? controller_->Graph().layers[size_t(layer)].name : std::string();
}

int Animator::GetLayerIndex(std::string_view name) const {
  const AnimatorGraph* graph = Bound();
  return graph ? graph->FindLayer(name) : -1;
}

float Animator::GetLayerWeight(int layer) const {
  const LayerRun* run = Layer(layer);
  return run ? run->weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // Layer binds first; a weight written before that would be replaced by the graph's own in Bind.
  if (Layer(layer)) run_.layers[size_t(layer)].weight = Mathf::Clamp01(weight);
}

float Animator::StateSpeed(const AnimatorGraph::State& state) const {
  // A state at speed 2 whose speed parameter holds 0.5 plays at 1. Without a speed parameter the
  // multiplier is 1.
  const double multiplier = state.speedParameter >= 0 ? run_.values[size_t(state.speedParameter)] : 1.0;
  return float(state.speed * multiplier);
}

AnimatorStateInfo Animator::Info(int layer, const Playing& playing) const {
  AnimatorStateInfo info;
  if (playing.state < 0) return info;
  const AnimatorGraph& graph = controller_->Graph();
  const AnimatorGraph::State& state = graph.layers[size_t(layer)].states[size_t(playing.state)];
  info.name = state.name;
  info.nameHash = state.hash;
  // Whole cycles stay in the number: 2.25 is a quarter into the third cycle.
  info.normalizedTime = float(playing.time);
  info.length = graph.Length(state, run_.values);
  info.speed = StateSpeed(state);
  info.loop = state.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  const LayerRun* run = Layer(layer);
  return run ? Info(layer, run->current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  const LayerRun* run = Layer(layer);
  return run ? Info(layer, run->next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
  const LayerRun* run = Layer(layer);
  return run && run->next.state >= 0;
}

// `layer` goes both ways: a negative one searches the layers in order and comes back as the layer
// of the first match. `index` is the state's place in that layer.
bool Animator::FindState(std::string_view state, int& layer, int& index) {
  const int hash = StringToHash(state);
  if (const AnimatorGraph* graph = Bound()) {
    for (int l = 0; l < int(graph->layers.size()); ++l) {
      if (layer >= 0 && l != layer) continue;
      index = AnimatorGraph::FindState(graph->layers[size_t(l)], hash);
      if (index >= 0) {
        layer = l;
        return true;
      }
    }
  }
  Warn("state " + std::to_string(layer) + " " + std::string(state),
       "no state " + QuotedName(state) + (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
  return false;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  int index = -1;
  if (!FindState(state, layer, index)) return;
  LayerRun& run = run_.layers[size_t(layer)];
  // A running fade is dropped even when the state is already current and keeps its time.
  run.next = {};
  if (normalizedTime == kKeepTime && run.current.state == index) return;
  run.current = Playing(index, normalizedTime == kKeepTime ? 0.0 : std::max(0.0, double(normalizedTime)));
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTimeOffset) {
  int index = -1;
  if (!FindState(state, layer, index)) return;
  const AnimatorGraph& graph = controller_->Graph();
  const int current = run_.layers[size_t(layer)].current.state;
  // The duration is a share of the current state's cycle: 0.25 of a state 2 seconds long fades for
  // 0.5 seconds.
  const float length = graph.Length(graph.layers[size_t(layer)].states[size_t(current)], run_.values);
  CrossFadeInFixedTime(state, normalizedDuration * length, layer, normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float normalizedTimeOffset) {
  int index = -1;
  if (!FindState(state, layer, index)) return;
  LayerRun& run = run_.layers[size_t(layer)];
  const Playing target(index, std::max(0.0, double(normalizedTimeOffset)));
  // Switching at once keeps transitionDuration above zero, as Pose divides by it. Otherwise a fade
  // already running is replaced, and the state that was coming in drops out.
  if (seconds <= 0) {
    run.current = target;
    run.next = {};
    return;
  }
  run.next = target;
  run.transitionTime = 0;
  run.transitionDuration = seconds;
}

// --- playback --------------------------------------------------------------------

void Animator::Advance(float deltaTime) {
  const AnimatorGraph* graph = Bound();
  // A negative speed counts as zero; animators do not play backwards.
  const double delta = double(deltaTime) * std::max(0.0f, speed_);
  // A frozen animator keeps its state too: no transition starts at speed 0.
  if (!graph || delta <= 0) return;
  Scratch<AnimationEvent> fired;
  for (size_t i = 0; i < run_.layers.size(); ++i) AdvanceLayer(*graph, i, delta, *fired);
  Pose(*graph);
  // Events go out after posing, so receivers see this frame's bones, and as the last step, because
  // a receiver may change or destroy this animator.
  if (!fired->empty()) Send(*fired);
}

void Animator::AdvanceLayer(const AnimatorGraph& graph, size_t i, double delta, std::vector<AnimationEvent>& fired) {
  LayerRun& run = run_.layers[i];
  const AnimatorGraph::Layer& layer = graph.layers[i];
  if (run.current.state < 0) return;
  AdvanceState(graph, layer.states[size_t(run.current.state)], run.current, delta, fired);
  if (run.next.state >= 0) {
    AdvanceState(graph, layer.states[size_t(run.next.state)], run.next, delta, fired);
    run.transitionTime += delta;
    // While a fade runs no other transition is looked for. When it ends, the new current state
    // keeps the step it has just made, so its exit time can be met in this same call.
    if (run.transitionTime < run.transitionDuration) return;
    run.current = run.next;
    run.next = {};
  }
  if (const AnimatorGraph::Transition* t = ReadyTransition(layer, run.current)) StartTransition(run, *t);
}

void Animator::AdvanceState(const AnimatorGraph& graph, const AnimatorGraph::State& state, Playing& playing,
                            double delta, std::vector<AnimationEvent>& fired) {
  // The rate is in cycles per second: at speed 1 a state of 2 seconds moves 0.25 cycles in half a
  // second. A negative state speed stands still.
  const double rate = std::max(0.0f, StateSpeed(state)) / double(graph.Length(state, run_.values));
  playing.stepStart = playing.time;
  playing.time += delta * rate;
  // A step without progress leaves `entered` alone, so an event at the very start still fires once
  // the state moves.
  if (playing.time <= playing.stepStart) return;
  const double from = playing.stepStart, to = playing.time;
  // The step's start is left out and its end included, so an event on the border of two steps
  // fires once; `entered` lets the first step include its start. A looping step from 0.9 to 1.3
  // tries cycles 0 and 1, and an event at 0.1 fires at 1.1.
  auto passed = [&](double at) { return (at > from || (playing.entered && at == from)) && at <= to; };
  // Event times lie within one cycle; a looping state passes them once per cycle.
  const double lastCycle = state.loop ? std::floor(to) : 0;
  for (double cycle = state.loop ? std::floor(from) : 0; cycle <= lastCycle; ++cycle)
    for (const AnimationEvent& event : state.events)
      if (passed(cycle + event.normalizedTime)) fired.push_back(event);
  playing.entered = false;
}

const AnimatorGraph::Transition* Animator::ReadyTransition(const AnimatorGraph::Layer& layer,
                                                           const Playing& current) const {
  // Transitions from any state go before the current state's own, and within each list the first
  // ready one wins.
  for (const auto& t : layer.anyState)
    if ((t.canTransitionToSelf || t.to != current.state) && Ready(t, current)) return &t;
  for (const auto& t : layer.states[size_t(current.state)].transitions)
    if (Ready(t, current)) return &t;
  return nullptr;
}

bool Animator::Ready(const AnimatorGraph::Transition& transition, const Playing& current) const {
  // Conditions count only in a step that passes the exit point. Without an exit time or conditions
  // a transition is ready at once.
  if (transition.hasExitTime && !PassedExitPoint(transition.exitTime, current.stepStart, current.time)) return false;
  for (const auto& c : transition.conditions)
    if (!Holds(c, run_.values[size_t(c.parameter)])) return false;
  return true;
}

void Animator::StartTransition(LayerRun& run, const AnimatorGraph::Transition& transition) {
  // Only the transition that starts uses up its triggers; a trigger that leads nowhere yet stays
  // set.
  for (const auto& c : transition.conditions)
    if (c.trigger) run_.values[size_t(c.parameter)] = 0;
  const Playing target(transition.to, 0);
  if (transition.duration <= 0) {
    run.current = target;
    run.next = {};
    return;
  }
  run.next = target;
  run.transitionTime = 0;
  run.transitionDuration = transition.duration;
}

void Animator::Send(const std::vector<AnimationEvent>& fired) {
  // This reference turns null if a receiver destroys the animator, and it is tested before
  // anything else of the animator is used. The remaining events are then dropped.
  Ref<Animator> self(this);
  GameObject& target = *gameObject();
  for (const AnimationEvent& event : fired) {
    const int received = AnimationEvents::Send(target, event);
    if (!self) return;  // a receiver destroyed the animator
    if (received == 0)
      Warn("event " + event.function, "no behaviour of the object receives the animation event " + QuotedName(event.function));
  }
}

}  // namespace Engine
