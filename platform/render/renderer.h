#pragma once
// Renderers: what the desktop renderer draws, and what the game asks about
// drawing (bounds, visibility, materials).
//
// Materials come in two kinds, as on phone engines: the shared material is
// the content asset every renderer using it sees; material() gives this
// renderer a copy of its own on the first call, so changing it (a hit flash)
// leaves the others alone. From then on the renderer draws with the copy,
// and sharedMaterial() returns it too. A copy lives as long as the renderer
// (and any clone of it that still draws with it).
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/primitives.h"
#include "platform/render/sprite.h"

#include <memory>
#include <span>
#include <vector>

namespace Engine {

// The box around a box moved by a matrix.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& local);

// A renderer's material list as designers write it ("materials": ["materials/Red"]),
// with the copies the renderer made or inherited from the renderer it was cloned from.
struct MaterialSlots {
  std::vector<Ref<Material>> slots;
  std::vector<std::shared_ptr<Material>> own;        // by slot; null where shared
  std::vector<std::shared_ptr<Material>> inherited;  // copies of the original of a clone
};
template <>
struct FieldTraits<MaterialSlots> {
  static void Load(const Json& j, MaterialSlots& v, LoadContext& ctx);
  static void Copy(MaterialSlots& dst, const MaterialSlots& src, CopyContext& ctx);
};

class Renderer : public Behaviour {
  TW_REFLECT(Renderer, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("materials", materials_);
    v("sortingOrder", sortingOrder_);
  }

  Material* sharedMaterial() const;
  void SetSharedMaterial(Material* material);
  const std::vector<Ref<Material>>& sharedMaterials() const { return materials_.slots; }
  void SetSharedMaterials(const std::vector<Material*>& materials);
  // This renderer's own copy of its first material (see the file comment);
  // a fresh default material when it has none.
  Material* material();

  // Within a sorting layer, higher orders draw later (for blended queues).
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // The world-space box around what this renderer draws.
  virtual Bounds bounds() const = 0;
  // Whether there is anything to draw (a mesh with vertices, a sprite...).
  virtual bool HasGeometry() const = 0;
  // Enabled on an active object, with something to draw, on a layer the main
  // camera sees and inside its view.
  bool isVisible() const;

 private:
  MaterialSlots materials_;
  int sortingOrder_ = 0;
};

// The mesh a MeshRenderer draws: a mesh asset, or else a built-in shape.
class MeshFilter : public Component {
  TW_REFLECT(MeshFilter, Engine::Component)
 public:
  template <class V>
  void Reflect(V& v) {
    v("mesh", mesh_);
    v("primitive", primitive_);
  }
  const Mesh* sharedMesh() const { return mesh_ ? mesh_.get() : Primitives::Get(primitive_); }
  // A mesh the caller owns and may change (the filter keeps a weak reference).
  void SetMesh(Mesh* mesh) { mesh_.Reset(mesh); }
  PrimitiveType primitive() const { return primitive_; }
  void SetPrimitive(PrimitiveType type) { primitive_ = type; }

 private:
  Ref<Mesh> mesh_;
  PrimitiveType primitive_ = PrimitiveType::None;
};

// Draws the mesh of the MeshFilter on its object.
class MeshRenderer : public Renderer {
  TW_REFLECT(MeshRenderer, Engine::Renderer)
 public:
  template <class V>
  void Reflect(V& v) {
    Renderer::Reflect(v);
  }
  const Mesh* mesh() const;
  Bounds bounds() const override;
  bool HasGeometry() const override;
};

// A mesh bent by a skeleton: `bones` are the objects the mesh's bind poses
// belong to, in the same order. A mesh without bone weights, or a renderer
// without bones, draws as a mesh renderer would, posed at its root bone (or
// its own transform without one).
class SkinnedMeshRenderer : public Renderer {
  TW_REFLECT(SkinnedMeshRenderer, Engine::Renderer)
 public:
  template <class V>
  void Reflect(V& v) {
    Renderer::Reflect(v);
    v("sharedMesh", sharedMesh_);
    v("bones", bones_);
    v("rootBone", rootBone_);
  }
  Mesh* sharedMesh() const { return sharedMesh_.get(); }
  void SetSharedMesh(Mesh* mesh) { sharedMesh_.Reset(mesh); }
  const std::vector<Ref<Transform>>& bones() const { return bones_; }
  void SetBones(std::vector<Ref<Transform>> bones) { bones_ = std::move(bones); }
  Transform* rootBone() const { return rootBone_.get(); }
  void SetRootBone(Transform* bone) { rootBone_.Reset(bone); }
  Bounds bounds() const override;
  bool HasGeometry() const override;

  // The most bones the desktop renderer bends one mesh by.
  static constexpr int kMaxBones = 64;
  // Whether the mesh is bent by bones (weights, bind poses and as many bones).
  bool IsSkinned() const;
  // Per bone, the matrix from the mesh's space to the world as the bone
  // stands now (bone to world times bind pose), into `out` of as many
  // entries as bones (at most kMaxBones). A bone that is gone keeps its
  // bind pose under the root.
  void JointMatrices(std::span<Matrix4x4> out) const;

 private:
  Ref<Mesh> sharedMesh_;
  std::vector<Ref<Transform>> bones_;
  Ref<Transform> rootBone_;
};

// A sprite as a quad in the object's XY plane, facing -Z like a Quad.
class SpriteRenderer : public Renderer {
  TW_REFLECT(SpriteRenderer, Engine::Renderer)
 public:
  template <class V>
  void Reflect(V& v) {
    Renderer::Reflect(v);
    v("sprite", sprite_);
    v("color", color_);
    v("flipX", flipX_);
    v("flipY", flipY_);
  }
  Sprite* sprite() const { return sprite_.get(); }
  void SetSprite(Sprite* s) { sprite_.Reset(s); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool on) { flipX_ = on; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool on) { flipY_ = on; }
  // The quad in the object's space, after flipping about the pivot.
  Bounds localBounds() const;
  Bounds bounds() const override;
  bool HasGeometry() const override;

 private:
  Ref<Sprite> sprite_;
  Color color_ = Color::white();
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace Engine
