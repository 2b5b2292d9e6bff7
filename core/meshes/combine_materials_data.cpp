/*
 * Sorts the mesh instances of one material into vertex-limited chunks; the running count covers
 * just the last chunk, so instances must come in through AddCombiner.
 */
#include "core/meshes/combine_materials_data.h"

namespace Core {

bool CombineMaterialsData::EqualsMaterial(const Engine::Material* material) const {
  return Material && material && Material->name() == material->name();
}

void CombineMaterialsData::AddCombiner(const Engine::MeshFilter& meshFilter, int submeshIndex) {
  const Engine::Mesh* mesh = meshFilter.sharedMesh();
  const int32_t vertices = mesh ? mesh->vertexCount() : 0;
  // With 65,000 vertices counted, a mesh of 535 still fits, while one of 536 opens a new chunk.
  if (Combines.empty() || _lastCombinerVertexCount + vertices > kMaxChunkVertices) {
    Combines.emplace_back();
    _lastCombinerVertexCount = 0;
  }
  _lastCombinerVertexCount += vertices;
  Combines.back().push_back({mesh, submeshIndex, meshFilter.transform()->localToWorldMatrix()});
}

}  // namespace Core
