#include "core/core_types.h"
#include "core/meshes/mesh_combiner.h"

namespace Core {

// Registers the parts of mesh combining that levels carry.
void RegisterMeshTypes() {
  using Engine::Types::Register;
  Register<UncombinedMesh>();
  Register<ParentForCombineMesh>();
  Register<CombineMeshOnStart>();
}

}  // namespace Core
