/*
 * Works out what each renderer covers in the world, whether the main camera sees it, and which
 * materials it draws with. Renderer::isVisible() drives the subclasses through HasGeometry() and
 * bounds(), and their boxes all go through TransformBounds. Material slots only refer to
 * materials, while the lists beside them hold the private copies alive. For skinned meshes,
 * IsSkinned() decides between bending and rigid drawing, and has to hold before JointMatrices() is
 * used.
 */
#include "platform/render/renderer.h"

#include "platform/render/camera.h"

namespace Engine {

Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
  // The centre moves as a point; each half extent spreads over the axes by
  // the absolute matrix entries.
  Bounds out;
  out.center = m.MultiplyPoint3x4(local.center);
  // Absolute values keep opposite signs from cancelling: a unit cube turned 45 degrees about Z
  // gets x extent 0.707 * 0.5 + 0.707 * 0.5 = 0.707.
  for (int r = 0; r < 3; ++r)
    out.extents[r] = std::fabs(m.m[r][0]) * local.extents.x + std::fabs(m.m[r][1]) * local.extents.y +
                     std::fabs(m.m[r][2]) * local.extents.z;
  return out;
}

// --- material slots ------------------------------------------------------------

void FieldTraits<MaterialSlots>::Load(const Json& j, MaterialSlots& v, LoadContext& ctx) {
  FieldTraits<std::vector<Ref<Material>>>::Load(j, v.slots, ctx);
  // The old copies match no loaded slot, so the next material() call clones the loaded material.
  v.own.clear();
}

void FieldTraits<MaterialSlots>::Copy(MaterialSlots& dst, const MaterialSlots& src, CopyContext& ctx) {
  dst.slots = src.slots;
  // The clone owns nothing yet: it shares the original's copy until its own material() call makes
  // another.
  dst.own.clear();
  dst.inherited.clear();
  // Keep alive the copies the clone still draws with, and only those.
  auto keep = [&](const std::shared_ptr<Material>& copy) {
    for (const Ref<Material>& slot : dst.slots)
      if (copy && slot.get() == copy.get()) {
        dst.inherited.push_back(copy);
        return;
      }
  };
  // The source may itself be a clone, so the copies it inherited are searched too.
  for (const auto& copy : src.own) keep(copy);
  for (const auto& copy : src.inherited) keep(copy);
}

// --- Renderer ----------------------------------------------------------------------

Material* Renderer::sharedMaterial() const { return materials_.slots.empty() ? nullptr : materials_.slots[0].get(); }

void Renderer::SetSharedMaterial(Material* material) {
  if (materials_.slots.empty()) materials_.slots.resize(1);
  materials_.slots[0].Reset(material);
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
  materials_.slots.assign(materials.begin(), materials.end());
}

Material* Renderer::material() {
  if (materials_.slots.empty()) materials_.slots.resize(1);
  if (materials_.own.empty()) materials_.own.resize(1);
  Material* current = materials_.slots[0].get();
  // Only a slot still holding our copy is returned as is; after SetSharedMaterial() the slot
  // differs and a new copy is made. The null test stops an empty slot from matching an empty own
  // entry.
  if (current && current == materials_.own[0].get()) return current;
  std::shared_ptr<Material> copy = current ? current->Clone() : std::make_unique<Material>();
  // The slot does not keep its material alive, so the copy is stored here first.
  materials_.own[0] = copy;
  materials_.slots[0].Reset(copy.get());
  return copy.get();
}

bool Renderer::isVisible() const {
  if (!isActiveAndEnabled() || !HasGeometry()) return false;
  // Without a main camera nothing counts as visible.
  const Camera* camera = Camera::main();
  if (!camera || !camera->SeesLayer(gameObject()->layer())) return false;
  return camera->frustum().Intersects(bounds());
}

// --- MeshRenderer ------------------------------------------------------------------

const Mesh* MeshRenderer::mesh() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  return filter ? filter->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  const Mesh* m = mesh();
  const Bounds local = m ? m->bounds() : Bounds{};
  return TransformBounds(transform()->localToWorldMatrix(), local);
}

bool MeshRenderer::HasGeometry() const {
  const Mesh* m = mesh();
  return m && m->triangleCount() > 0;
}

// --- SkinnedMeshRenderer -------------------------------------------------------------

Bounds SkinnedMeshRenderer::bounds() const {
  const Transform* pose = rootBone_ ? rootBone_.get() : transform();
  const Bounds local = sharedMesh_ ? sharedMesh_->bounds() : Bounds{};
  if (!IsSkinned()) return TransformBounds(pose->localToWorldMatrix(), local);
  // A bent mesh stays near its bones: the rest box moved by each bone, joined.
  Bounds box = TransformBounds(pose->localToWorldMatrix(), local);
  // The box at the root stays in the union because JointMatrices() puts the vertices of missing
  // bones there.
  Vector3 lo = box.min(), hi = box.max();
  for (size_t i = 0; i < bones_.size(); ++i) {
    if (!bones_[i]) continue;
    // Indexing bindposes by bone is in range because IsSkinned() has checked that the counts
    // match.
    const Bounds moved = TransformBounds(bones_[i]->localToWorldMatrix() * sharedMesh_->bindposes()[i], local);
    lo = Vector3::Min(lo, moved.min());
    hi = Vector3::Max(hi, moved.max());
  }
  // Back from corners to centre and half size: lo -1 and hi 3 give centre 1, extent 2.
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool SkinnedMeshRenderer::HasGeometry() const { return sharedMesh_ && sharedMesh_->triangleCount() > 0; }

bool SkinnedMeshRenderer::IsSkinned() const {
  // The mesh test comes first as the rest dereference it. With 65 bones this is false, and
  // bounds() uses the rigid box.
  return sharedMesh_ && !sharedMesh_->boneWeights().empty() && !bones_.empty() &&
         bones_.size() == sharedMesh_->bindposes().size() && int(bones_.size()) <= kMaxBones;
}

void SkinnedMeshRenderer::JointMatrices(std::span<Matrix4x4> out) const {
  const Transform* root = rootBone_ ? rootBone_.get() : transform();
  const Matrix4x4 rootToWorld = root->localToWorldMatrix();
  const auto& bindposes = sharedMesh_->bindposes();
  // The shorter of the two lengths ends the loop, so entries of out past the last bone keep their
  // old values.
  for (size_t i = 0; i < out.size() && i < bones_.size(); ++i)
    out[i] = bones_[i] ? bones_[i]->localToWorldMatrix() * bindposes[i] : rootToWorld;
}

// --- SpriteRenderer --------------------------------------------------------------------

Bounds SpriteRenderer::localBounds() const {
  if (!sprite_) return {};
  Bounds b = sprite_->localBounds();
  // Mirroring about the pivot moves only the centre: a sprite 1 wide with pivot x 0 goes from
  // centre 0.5 to -0.5.
  if (flipX_) b.center.x = -b.center.x;
  if (flipY_) b.center.y = -b.center.y;
  return b;
}

Bounds SpriteRenderer::bounds() const { return TransformBounds(transform()->localToWorldMatrix(), localBounds()); }

bool SpriteRenderer::HasGeometry() const {
  if (!sprite_) return false;
  const Vector2 s = sprite_->size();
  return s.x > 0.0f && s.y > 0.0f;
}

}  // namespace Engine
