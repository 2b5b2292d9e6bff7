/*
 * Registers the mesh-combining types with the engine, components and asset alike, including
 * CombinedMeshes, whose Reflect visits no fields.
 */
#include "core/core_types.h"
#include "core/meshes/combine_mesh_on_start.h"
#include "core/meshes/mesh_combined_data.h"
#include "core/meshes/mesh_combiner.h"
#include "core/meshes/parent_for_combine_mesh.h"

namespace Core {

void RegisterMeshTypes() {
  using Engine::Types::Register;
  Register<ParentForCombineMesh>();
  Register<UncombinedMesh>();
  Register<CombineMeshOnStart>();
  Register<CombinedMeshes>();
  Register<MeshCombinedData>();
  Register<CombineMeshInFile>();
}

}  // namespace Core
