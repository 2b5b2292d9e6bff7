#pragma once
// The animator: plays an AnimatorController's state machine (its rules are
// in animator_controller.h) for the object it is on, and sends the states'
// animation events to the behaviours of that object.
//
// Every enabled animator on an active object advances once a frame, after
// Update and the routines and before LateUpdate, so parameters set in any
// Update take effect in the same frame. Its clock is the frame's delta time,
// or the real delta in UnscaledTime mode (menus that animate while the game is
// paused), times `speed`. The frame hook is installed when the first animator
// is enabled.
//
// Parameters are set and read by name or by the id StringToHash gives. A name
// the controller does not have, or a call that does not fit the parameter's
// type, logs a warning once per animator and name and changes nothing; reads
// then give 0 or false. Bool calls also read and set triggers.
//
// Poses: after each step the animator blends its states' clips (see
// animator_controller.h) and sets the local pose of the bones they name,
// found by name among the objects under `avatarRoot` (itself when unset)
// when it first plays. Every object of a bone's name there takes the pose:
// copies of one model side by side (a weapon's looks, one shown at a time)
// move together, whichever of them is shown. The bones'
// rest poses are taken then too, once for the animator's life, so a pose
// left by physics (a ragdoll) never becomes the rest pose. Headless runs
// pose the bones alike: bodies and aiming follow them.
//
// A disabled animator stands still and sends no events. When it is enabled
// again it starts over from the default states and parameter values, unless
// keepAnimatorStateOnDisable is set (pooled objects come back fresh).
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/animator_graph.h"
#include "platform/engine/enum.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };
TW_ENUM(AnimatorUpdateMode, Normal, UnscaledTime)

// The bone named `name` under `root`: one of its children, else the first
// found in each child's objects in turn; null when there is none.
Transform* FindBone(Transform* root, std::string_view name);
// Every object named `name` under `root`, parents before their children.
std::vector<Transform*> FindBones(Transform* root, std::string_view name);

struct AnimatorStateInfo {
  std::string name;  // empty: no state (no controller, or no such layer)
  int nameHash = 0;
  // Cycles since the state started: 2.25 is a quarter into the third cycle.
  float normalizedTime = 0;
  float length = 0;  // seconds of one cycle at speed 1 (a blend tree's mixed length)
  float speed = 1;   // the state's speed times its speed parameter
  bool loop = false;
  bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

class Animator : public Behaviour {
  TW_REFLECT(Animator, Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("controller", controller_);
    v("updateMode", updateMode_);
    v("applyRootMotion", applyRootMotion_);
    v("keepAnimatorStateOnDisable", keepStateOnDisable_);
    v("avatarRoot", avatarRoot_);
  }
  ~Animator() override;

  static int StringToHash(std::string_view name);

  AnimatorController* controller() const { return controller_.get(); }
  // Starts over with the new controller's default states and values.
  void SetController(AnimatorController* controller);

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
  Transform* avatarRoot() const { return avatarRoot_.get(); }
  void SetAvatarRoot(Transform* root) { avatarRoot_.Reset(root); }
  // Data for whoever moves the object: the animator itself moves nothing.
  bool applyRootMotion() const { return applyRootMotion_; }
  void SetApplyRootMotion(bool apply) { applyRootMotion_ = apply; }
  bool keepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
  void SetKeepAnimatorStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

  // --- parameters ------------------------------------------------------------
  bool HasParameter(std::string_view name) const;
  void SetFloat(std::string_view name, float value) { Set(StringToHash(name), name, Kind::Float, value); }
  void SetFloat(int id, float value) { Set(id, {}, Kind::Float, value); }
  void SetInteger(std::string_view name, int value) { Set(StringToHash(name), name, Kind::Int, value); }
  void SetInteger(int id, int value) { Set(id, {}, Kind::Int, value); }
  void SetBool(std::string_view name, bool value) { Set(StringToHash(name), name, Kind::Bool, value); }
  void SetBool(int id, bool value) { Set(id, {}, Kind::Bool, value); }
  void SetTrigger(std::string_view name) { Set(StringToHash(name), name, Kind::Trigger, 1); }
  void SetTrigger(int id) { Set(id, {}, Kind::Trigger, 1); }
  void ResetTrigger(std::string_view name) { Set(StringToHash(name), name, Kind::Trigger, 0); }
  void ResetTrigger(int id) { Set(id, {}, Kind::Trigger, 0); }
  float GetFloat(std::string_view name) const { return float(Get(StringToHash(name), name, Kind::Float)); }
  float GetFloat(int id) const { return float(Get(id, {}, Kind::Float)); }
  int GetInteger(std::string_view name) const { return int(Get(StringToHash(name), name, Kind::Int)); }
  int GetInteger(int id) const { return int(Get(id, {}, Kind::Int)); }
  bool GetBool(std::string_view name) const { return Get(StringToHash(name), name, Kind::Bool) != 0; }
  bool GetBool(int id) const { return Get(id, {}, Kind::Bool) != 0; }

  // --- layers and states -------------------------------------------------------
  int layerCount() const;
  std::string GetLayerName(int layer) const;
  int GetLayerIndex(std::string_view name) const;  // -1 when there is none
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);  // clamped to 0..1

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The state a transition is going to; an empty info when there is none.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  // Passed as normalizedTime: a state that is playing already goes on from
  // where it is; any other starts from 0.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
  // Switches at once, ending any transition. Layer -1 is the first layer
  // that has the state. An unknown state logs a warning and changes nothing.
  void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
  // Starts a transition to the state that lasts `normalizedDuration` cycles of
  // the current state; the target starts at `normalizedTimeOffset`. Both
  // states play during the transition and both send the events they pass.
  void CrossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedTimeOffset = 0);
  // The same with the duration in seconds.
  void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float normalizedTimeOffset = 0);
  // Back to the default states and parameter values of the controller.
  void Rebind();

  // Moves the state machine on by `deltaTime` seconds (times `speed`) and
  // sends the events it passed. The frame hook calls this; calling it by hand
  // steps an animator outside the frame.
  void Advance(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

  // The bone objects by target of the controller's library, once bound
  // (null where no object under the animator has the name); the first of
  // each name where several have it.
  const std::vector<Ref<Transform>>& bones() const { return rig_.bones; }

 private:
  using Kind = AnimatorParameterType;
  struct Playing {
    Playing() = default;
    Playing(int s, double t) : state(s), time(t), stepStart(t) {}
    int state = -1;
    double time = 0;       // normalised
    double stepStart = 0;  // the time before the last step
    bool entered = true;   // no step yet: an event at the entry time still fires
  };
  struct LayerRun {
    Playing current;
    Playing next;  // state >= 0 while in a transition
    double transitionTime = 0;
    double transitionDuration = 0;
    float weight = 1;
  };
  // The playback state built from a controller; rebuilt lazily whenever the
  // controller differs from the one it was built from (or is gone), so reads
  // may build it too.
  struct Runtime {
    Ref<AnimatorController> source;
    std::vector<double> values;  // by parameter
    std::vector<LayerRun> layers;
  };

  static void AdvanceAll();
  const AnimatorGraph* Bound() const;
  void Bind() const;
  int Parameter(int id, std::string_view name, Kind kind) const;
  void Set(int id, std::string_view name, Kind kind, double value);
  double Get(int id, std::string_view name, Kind kind) const;
  void Warn(const std::string& key, const std::string& message) const;
  const LayerRun* Layer(int layer) const;
  bool FindState(std::string_view state, int& layer, int& index);
  AnimatorStateInfo Info(int layer, const Playing& playing) const;

  float StateSpeed(const AnimatorGraph::State& state) const;
  void AdvanceLayer(const AnimatorGraph& graph, size_t layer, double delta, std::vector<AnimationEvent>& fired);
  void AdvanceState(const AnimatorGraph& graph, const AnimatorGraph::State& state, Playing& playing, double delta,
                    std::vector<AnimationEvent>& fired);
  const AnimatorGraph::Transition* ReadyTransition(const AnimatorGraph::Layer& layer, const Playing& current) const;
  bool Ready(const AnimatorGraph::Transition& transition, const Playing& current) const;
  void StartTransition(LayerRun& run, const AnimatorGraph::Transition& transition);
  void Send(const std::vector<AnimationEvent>& fired);

  Ref<AnimatorController> controller_;
  Ref<Transform> avatarRoot_;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  bool applyRootMotion_ = false;
  bool keepStateOnDisable_ = false;
  float speed_ = 1;

  // The bones the clips move, their rest poses and the scratch poses a frame
  // blends in (sized once, so posing allocates nothing).
  struct Rig {
    const AnimationLibrary* library = nullptr;
    std::vector<Ref<Transform>> bones;
    // Further objects with a bone's name, posed as that bone is.
    std::vector<std::pair<size_t, Ref<Transform>>> copies;
    std::vector<BonePose> rest, result, layer, clip;
    std::vector<float> layerWeight;  // by bone: how much of the layer's pose is set
  };
  void BindRig() const;
  void Pose(const AnimatorGraph& graph);
  void AddStatePose(const AnimatorGraph& graph, const AnimatorGraph::State& state, const Playing& playing,
                    float weight);

  mutable Runtime run_;
  mutable Rig rig_;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace Engine
