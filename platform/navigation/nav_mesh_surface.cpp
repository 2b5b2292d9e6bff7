/*
 * Turns the level's static colliders into triangles, has NavMeshBuilder make a mesh of them and
 * places it in the world. The mesh in data_ survives disabling, while placed_ holds it in the
 * world only between enabling and disabling, so enabling again needs no rebuild.
 */
#include "platform/navigation/nav_mesh_surface.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/navigation/nav_colliders.h"
#include "platform/physics/collider.h"

namespace Engine {

NavGeometry NavMeshSurface::CollectGeometry() const {
  std::vector<Collider*> colliders;
  if (collectObjects_ == CollectObjects::Children) {
    colliders = gameObject()->GetComponentsInChildren<Collider>();
  } else {
    const int scene = World::Get().activeScene();
    for (Collider* c : World::Get().FindObjectsOfType<Collider>())
      if (c->gameObject()->scene() == scene) colliders.push_back(c);
  }
  NavGeometry geometry;
  // A collider whose shape cannot be added is logged and skipped; the others still form the mesh.
  for (const Collider* c : colliders)
    if (IsStaticGeometry(*c, layerMask_) && !AddColliderShape(geometry, *c))
      Log::Warning("MeshCollider on \"" + c->transform()->Path() +
                   "\": its points enclose no volume; left out of the walkable mesh");
  return geometry;
}

bool NavMeshSurface::BuildNavMesh() {
  // The old mesh goes first, so a failed build leaves none rather than an outdated one.
  RemoveData();
  const NavGeometry geometry = CollectGeometry();
  NavBuildResult built = NavMeshBuilder::Build(geometry.vertices, geometry.triangles, buildSettings_);
  if (!built.data) {
    Log::Error("NavMeshSurface on \"" + transform()->Path() + "\": no walkable mesh: " + built.error);
    return false;
  }
  data_ = std::move(built.data);
  if (isActiveAndEnabled()) placed_ = NavMeshInstance(data_);
  return true;
}

void NavMeshSurface::BuildNavMeshAtEndOfFrame() {
  World::Get().AtEndOfFrame([surface = Ref<NavMeshSurface>(this)] {
    if (surface) surface->BuildNavMesh();
  });
}

void NavMeshSurface::RemoveData() {
  placed_.Remove();
  data_.reset();
}

void NavMeshSurface::OnEnable() {
  // A mesh already placed by BuildNavMesh is not placed again.
  if (data_ && !placed_.valid()) placed_ = NavMeshInstance(data_);
}

void NavMeshSurface::OnDisable() { placed_.Remove(); }

}  // namespace Engine
