/*
 * Builds a model's nodes as objects, reusing those already there by name, and puts renderers on
 * them. When followBones_ is set, Build also pairs the bones with the leader's bones of the same
 * name. LateUpdate then leaves the bones to a running Animator, or else moves them to their
 * leaders' world poses, easing in from the last animated pose.
 */
#include "platform/model/model_visual.h"

#include "platform/animation/animator.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/render/renderer.h"

#include <algorithm>

namespace Engine {

void ModelVisual::Build() {
  const Model* model = model_.get();
  if (!model) return;
  std::vector<Transform*> built(model->nodes.size(), nullptr);
  // Bone looks up the parent in built, so the nodes must be taken in order.
  for (size_t n = 0; n < model->nodes.size(); ++n) built[n] = Bone(*model, n, built);
  for (const Model::Part& part : model->parts) AddPart(*model, part, built);
  // Cleared before the early return, so a rebuild without followBones_ drops the old pairs.
  followers_.clear();
  if (!followBones_) return;
  for (Transform* bone : built)
    if (Transform* leader = FindBone(followBones_.get(), bone->gameObject()->name()))
      followers_.push_back({Ref<Transform>(bone), Ref<Transform>(leader), bone->localPosition(), bone->localRotation(),
                          bone->localPosition(), bone->localRotation()});
}

bool ModelVisual::Animated() const {
  const Animator* animator = gameObject()->GetComponent<Animator>();
  return animator && animator->enabled() && animator->controller();
}

void ModelVisual::LateUpdate() {
  if (followers_.empty()) return;
  if (Animated()) {
    // Runs once on the switch back to animation. Bones that no clip moves would otherwise keep the
    // leader's last pose.
    if (following_)
      for (Follower& f : followers_)
        if (f.bone) {
          f.bone->SetLocalPosition(f.restPosition);
          f.bone->SetLocalRotation(f.restRotation);
        }
    following_ = false;
    wasAnimated_ = true;
    return;
  }
  // The start of the blend is taken once, on the first following frame, before the leader's pose
  // overwrites it.
  if (!following_) {
    for (Follower& f : followers_)
      if (f.bone) {
        f.fromPosition = f.bone->localPosition();
        f.fromRotation = f.bone->localRotation();
      }
    // Only an animated pose is worth easing out of; a model that starts on
    // its ragdoll lies on it at once.
    followBlend_ = wasAnimated_ ? 0.0f : 1.0f;
    following_ = true;
  }
  wasAnimated_ = false;
  // Grows by the share of kFollowBlendSeconds that this frame took and stops at 1.
  followBlend_ = std::min(1.0f, followBlend_ + Time::deltaTime / kFollowBlendSeconds);
  // Parents first, so each bone's world pose is set under its parent's new one.
  for (Follower& f : followers_)
    if (f.bone && f.leader) {
      f.bone->SetPosition(f.leader->position());
      f.bone->SetRotation(f.leader->rotation());
      // Once the blend is done, the world pose just set stands as it is.
      if (followBlend_ >= 1) continue;
      // The ragdoll's pose seen from the bone's parent, mixed with the one it had.
      f.bone->SetLocalPosition(Vector3::Lerp(f.fromPosition, f.bone->localPosition(), followBlend_));
      f.bone->SetLocalRotation(Quaternion::Slerp(f.fromRotation, f.bone->localRotation(), followBlend_));
    }
}

// An object found by name is returned as it is, with its own pose and layer; only a new one takes
// the node's. Nameless nodes cannot be found, so they get a new object.
Transform* ModelVisual::Bone(const Model& model, size_t node, std::vector<Transform*>& built) {
  const Model::Node& n = model.nodes[node];
  if (!n.name.empty())
    if (Transform* found = FindBone(Root(), n.name)) return found;
  // Parents come before their children, so the parent's object is there.
  Transform* parent = n.parent >= 0 ? built[size_t(n.parent)] : Root();
  GameObject* object = World::Get().CreateObject(n.name, parent);
  object->SetLayer(gameObject()->layer());
  Transform* t = object->transform();
  t->SetLocalPosition(n.position);
  t->SetLocalRotation(n.rotation);
  t->SetLocalScale(n.scale);
  return t;
}

void ModelVisual::AddPart(const Model& model, const Model::Part& part, const std::vector<Transform*>& built) {
  GameObject* object = built[size_t(part.node)]->gameObject();
  Renderer* renderer = nullptr;
  if (!part.joints.empty()) {
    // Existing components are reused, so building again does not add a second renderer.
    auto* skinned = object->GetComponent<SkinnedMeshRenderer>();
    if (!skinned) skinned = object->AddComponent<SkinnedMeshRenderer>();
    std::vector<Ref<Transform>> bones;
    // Keeps the order of part.joints, which the bind poses and the vertex weights index.
    for (int joint : part.joints) bones.emplace_back(built[size_t(joint)]);
    skinned->SetSharedMesh(part.mesh.get());
    skinned->SetBones(std::move(bones));
    skinned->SetRootBone(Root());
    renderer = skinned;
  } else {
    auto* filter = object->GetComponent<MeshFilter>();
    if (!filter) filter = object->AddComponent<MeshFilter>();
    filter->SetMesh(part.mesh.get());
    renderer = object->GetComponent<MeshRenderer>();
    if (!renderer) renderer = object->AddComponent<MeshRenderer>();
  }
  // Materials already on the renderer win over the model's own.
  if (renderer->sharedMaterials().empty() && part.material) renderer->SetSharedMaterial(part.material);
}

}  // namespace Engine
