/*
 * Stores mesh data, checks that its lists agree, and derives normals and bounds from them. The
 * setters copy their input and raise the version; only SetTriangles validates, against the
 * vertices held at that moment, so vertices go in first. Other mismatches are left for Problem to
 * find, which lets the attribute lists arrive in any order. Changing the vertices only marks the
 * box stale, and the next call to bounds computes it.
 */
#include "platform/render/mesh.h"

#include "platform/engine/log.h"

namespace Engine {

namespace {

template <class T>
void CopyInto(std::vector<T>& dst, std::span<const T> src) {
  dst.assign(src.begin(), src.end());  // reuses the storage when it is large enough
}

}  // namespace

void Mesh::SetVertices(std::span<const Vector3> vertices) {
  CopyInto(vertices_, vertices);
  boundsStale_ = true;
  Changed();
}

void Mesh::SetUVs(std::span<const Vector2> uv) {
  CopyInto(uv_, uv);
  Changed();
}

void Mesh::SetNormals(std::span<const Vector3> normals) {
  CopyInto(normals_, normals);
  Changed();
}

void Mesh::SetColors(std::span<const Color> colors) {
  CopyInto(colors_, colors);
  Changed();
}

void Mesh::SetBoneWeights(std::span<const BoneWeight> weights) {
  CopyInto(boneWeights_, weights);
  Changed();
}

void Mesh::SetBindposes(std::span<const Matrix4x4> bindposes) {
  CopyInto(bindposes_, bindposes);
  Changed();
}

// Everything is checked before the copy, so a refused list leaves both the old triangles and the
// version as they were.
bool Mesh::SetTriangles(std::span<const int> triangles) {
  if (triangles.size() % 3 != 0) {
    Log::Error("mesh \"" + name() + "\": " + std::to_string(triangles.size()) + " triangle indices is not whole triangles");
    return false;
  }
  for (int index : triangles)
    if (index < 0 || index >= vertexCount()) {
      Log::Error("mesh \"" + name() + "\": triangle index " + std::to_string(index) + " is outside its " +
                 std::to_string(vertexCount()) + " vertices");
      return false;
    }
  CopyInto(triangles_, triangles);
  Changed();
  return true;
}

void Mesh::Clear() {
  vertices_.clear();
  uv_.clear();
  normals_.clear();
  colors_.clear();
  triangles_.clear();
  boneWeights_.clear();
  bindposes_.clear();
  boundsStale_ = true;
  Changed();
}

void Mesh::RecalculateNormals() {
  // Resetting the normals first also gives them the right length, so an old list of another size
  // does not make Problem fail below. Problem then vouches for the indices used in the loop.
  normals_.assign(vertices_.size(), Vector3::zero());
  if (!Problem().empty()) return;
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    // For a = (0,0,0), b = (0,1,0), c = (1,0,0) the cross product is (0,0,-1): length 1 for an
    // area of one half.
    const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    // Twice the face's area long, so larger faces weigh more.
    const Vector3 face = Vector3::Cross(vertices_[size_t(b)] - vertices_[size_t(a)],
                                        vertices_[size_t(c)] - vertices_[size_t(a)]);
    normals_[size_t(a)] += face;
    normals_[size_t(b)] += face;
    normals_[size_t(c)] += face;
  }
  for (Vector3& n : normals_) n = n.normalized();
  Changed();
}

void Mesh::RecalculateBounds() { UpdateBounds(); }

const Bounds& Mesh::bounds() const {
  if (boundsStale_) UpdateBounds();
  return bounds_;
}

// Const so that bounds can call it on demand; it writes only the mutable cache.
void Mesh::UpdateBounds() const {
  if (vertices_.empty()) {
    bounds_ = {};
  } else {
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
      lo = Vector3::Min(lo, v);
      hi = Vector3::Max(hi, v);
    }
    // Centre and half size: corners (0,0,0) and (2,4,0) give (1,2,0) for both.
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }
  boundsStale_ = false;
}

// Returns the first mismatch found. An empty attribute list passes, as each attribute is optional.
std::string Mesh::Problem() const {
  const size_t n = vertices_.size();
  if (!uv_.empty() && uv_.size() != n) return std::to_string(uv_.size()) + " uv for " + std::to_string(n) + " vertices";
  if (!normals_.empty() && normals_.size() != n)
    return std::to_string(normals_.size()) + " normals for " + std::to_string(n) + " vertices";
  if (!colors_.empty() && colors_.size() != n)
    return std::to_string(colors_.size()) + " colors for " + std::to_string(n) + " vertices";
  if (!boneWeights_.empty() && boneWeights_.size() != n)
    return std::to_string(boneWeights_.size()) + " bone weights for " + std::to_string(n) + " vertices";
  // Only bones with a positive weight are checked, so unused slots may hold any index. A default
  // BoneWeight puts its full weight on bone 0 and so needs at least one bind pose.
  for (const BoneWeight& w : boneWeights_)
    for (int i = 0; i < 4; ++i)
      if (w.weight[i] > 0 && w.bone[i] >= bindposes_.size())
        return "bone " + std::to_string(w.bone[i]) + " is outside its " + std::to_string(bindposes_.size()) + " bind poses";
  if (triangles_.size() % 3 != 0) return std::to_string(triangles_.size()) + " triangle indices is not whole triangles";
  for (int index : triangles_)
    if (index < 0 || size_t(index) >= n)
      return "triangle index " + std::to_string(index) + " is outside its " + std::to_string(n) + " vertices";
  return {};
}

}  // namespace Engine
