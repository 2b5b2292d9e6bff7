#pragma once
// Meshes built at run time or written as content:
//
//   {"type": "Mesh", "fields": {"vertices": [[0,0,0], [0,1,0], [1,0,0]],
//    "triangles": [0, 1, 2]}}
//
// Triangles are index triples into the vertices. A front face (a, b, c) has
// the normal Cross(b - a, c - a): seen from the front it winds clockwise,
// as this left-handed frame has it.
//
// The Set... calls copy into the mesh's existing storage and Clear keeps
// that storage, so a mesh refilled every frame (a view cone) stops
// allocating once it has held its largest shape.
#include "platform/engine/content.h"
#include "platform/engine/math.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// The (at most) four bones that move a vertex of a skinned mesh, by index
// into the mesh's bind poses, and how much each counts (summing to 1).
struct BoneWeight {
  uint16_t bone[4] = {0, 0, 0, 0};
  float weight[4] = {1, 0, 0, 0};
};

class Mesh : public Asset {
  TW_REFLECT(Mesh, Engine::Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    Asset::Reflect(v);
    v("vertices", vertices_);
    v("uv", uv_);
    v("normals", normals_);
    v("colors", colors_);
    v("triangles", triangles_);
  }

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<int>& triangles() const { return triangles_; }
  int vertexCount() const { return int(vertices_.size()); }
  int triangleCount() const { return int(triangles_.size() / 3); }

  void SetVertices(std::span<const Vector3> vertices);
  void SetUVs(std::span<const Vector2> uv);
  void SetNormals(std::span<const Vector3> normals);
  void SetColors(std::span<const Color> colors);

  // Skinning, from model files: a BoneWeight per vertex, and per bone the
  // matrix from the mesh's space to the bone's space in the rest pose.
  const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
  const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
  void SetBoneWeights(std::span<const BoneWeight> weights);
  void SetBindposes(std::span<const Matrix4x4> bindposes);
  // Refuses (logs, keeps the old triangles) a list that is not whole triples
  // of indices of the current vertices.
  bool SetTriangles(std::span<const int> triangles);
  // Empties every list but keeps its storage.
  void Clear();

  // Each vertex's normal: the area-weighted mean of its faces' normals.
  void RecalculateNormals();
  // The box around the vertices (follows SetVertices and Clear by itself).
  void RecalculateBounds();
  const Bounds& bounds() const;

  // Why the mesh cannot be drawn (an index out of range, attribute lists of
  // the wrong length), or empty when it can. Content meshes are checked here.
  std::string Problem() const;
  // Rises with every change, so a GPU copy knows when it is stale.
  uint32_t version() const { return version_; }

 private:
  void Changed() { ++version_; }
  void UpdateBounds() const;

  std::vector<Vector3> vertices_;
  std::vector<Vector2> uv_;
  std::vector<Vector3> normals_;
  std::vector<Color> colors_;
  std::vector<int> triangles_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<Matrix4x4> bindposes_;
  // Content loads fill the lists directly, so the box is computed on first use.
  mutable Bounds bounds_;
  mutable bool boundsStale_ = true;
  uint32_t version_ = 0;
};

}  // namespace Engine
