#pragma once
// What one combine call gathers: the renderers of a group, and per material
// the mesh instances to merge, cut into chunks that 16-bit indices reach.
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Core {

// The renderers of every parent of one group name, in the parents' order.
struct CombineMeshesGroup {
  template <class V>
  void Reflect(V& v) {
    v("GroupName", GroupName);
    v("MeshRenderers", MeshRenderers);
  }
  std::string GroupName;
  std::vector<Engine::Ref<Engine::MeshRenderer>> MeshRenderers;
};

// One mesh to merge: the triangles of one of its sub-meshes, placed by a matrix.
struct MeshInstance {
  const Engine::Mesh* mesh = nullptr;
  int subMeshIndex = 0;
  Engine::Matrix4x4 transform;
};

// The instances of one material, in chunks of at most kMaxChunkVertices
// vertices (a single mesh larger than that has a chunk of its own).
struct CombineMaterialsData {
  static constexpr int32_t kMaxChunkVertices = 65535;

  // Materials match by name, so two assets of one name share a combined
  // mesh; data without a material matches none.
  bool EqualsMaterial(const Engine::Material* material) const;
  // Appends the filter's mesh with its object's local-to-world matrix,
  // starting a new chunk when the last one would pass the limit.
  void AddCombiner(const Engine::MeshFilter& meshFilter, int submeshIndex);

  Engine::Ref<Engine::Material> Material;
  std::vector<std::vector<MeshInstance>> Combines;
  int32_t _lastCombinerVertexCount = 0;  // vertices in the last chunk
};

}  // namespace Core
