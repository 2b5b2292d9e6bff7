#pragma once
// Puts a model on an object, as a prefab's visual:
//
//   {"type": "ModelVisual", "fields": {"model": "models/enemy.glb",
//    "skeletonRoot": "#visual", "followBones": "#armature"}}
//
// On Awake every node of the model becomes an object under `skeletonRoot`
// (this object when unset), found by name first: an object the prefab
// already has there is the bone and keeps its pose; nodes it lacks are made
// as children of their parent node's object, in the model's pose. Each mesh of the model is drawn on its node's object:
// skinned ones by a SkinnedMeshRenderer bent by the joints' objects, others
// by a MeshFilter and MeshRenderer. A renderer the object has already keeps
// its materials (variants colour the same model); one without gets the
// model's. An animator whose controller takes its clips from the same model
// then moves the bones, and the meshes follow.
//
// `followBones` names another skeleton with bones of the same names (an
// enemy's ragdoll, whose bodies stay where the game's rules put them while
// the model animates): whenever no enabled animator on this object poses the
// model, each bone takes the world pose of its namesake there, so the model
// falls with the ragdoll. A model that was animating eases from the pose it
// had into the ragdoll's over kFollowBlendSeconds (game time), so the limbs
// do not jump to the ragdoll's pose in one frame when it takes over; the
// ragdoll itself is never moved. When an animator takes over again, the
// bones start from the model's rest pose.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/model/model.h"

namespace Engine {

class ModelVisual : public Behaviour {
  TW_REFLECT(ModelVisual, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("model", model_);
    v("skeletonRoot", skeletonRoot_);
    v("followBones", followBones_);
  }
  static constexpr float kFollowBlendSeconds = 0.08f;

  Model* model() const { return model_.get(); }
  void SetModel(Model* model) { model_.Reset(model); }
  void SetSkeletonRoot(Transform* root) { skeletonRoot_.Reset(root); }
  void SetFollowBones(Transform* skeleton) { followBones_.Reset(skeleton); }

  // Builds (or finds) the bones and renderers; Awake calls it, and calling
  // it again changes nothing.
  void Build();
  void Awake() override { Build(); }
  void LateUpdate() override;

 private:
  struct Follower {
    Ref<Transform> bone, leader;
    Vector3 restPosition;
    Quaternion restRotation;
    Vector3 fromPosition;  // the local pose the bone had when the ragdoll took over
    Quaternion fromRotation;
  };
  Transform* Root() const { return skeletonRoot_ ? skeletonRoot_.get() : transform(); }
  bool Animated() const;
  Transform* Bone(const Model& model, size_t node, std::vector<Transform*>& built);
  void AddPart(const Model& model, const Model::Part& part, const std::vector<Transform*>& built);

  Ref<Model> model_;
  Ref<Transform> skeletonRoot_;
  Ref<Transform> followBones_;
  std::vector<Follower> followers_;
  bool following_ = false;
  bool wasAnimated_ = false;  // an animator posed the model on the last LateUpdate
  float followBlend_ = 1;     // 0 at the ragdoll's takeover, 1 once the model lies on it
};

}  // namespace Engine
