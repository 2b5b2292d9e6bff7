#pragma once
// Builds a walkable mesh from the level's static colliders and places it in
// the world. Each surface has a mesh of its own; queries and agents use the
// one nearest to them (see nav_mesh.h). Levels build theirs at the end of
// the frame in which they were created, once every collider is in place.
#include "platform/engine/enum.h"
#include "platform/engine/layers.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_builder.h"

#include <cstdint>
#include <memory>

namespace Engine {

enum class CollectObjects {
  All,       // every collider of the active scene
  Children,  // the colliders on the surface's object and below it
};
TW_ENUM(CollectObjects, All, Children)

class NavMeshSurface : public Behaviour {
  TW_REFLECT(NavMeshSurface, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("collectObjects", collectObjects_);
    v("layerMask", layerMask_);
    v("buildSettings", buildSettings_);
  }

  CollectObjects collectObjects() const { return collectObjects_; }
  void SetCollectObjects(CollectObjects c) { collectObjects_ = c; }
  uint32_t layerMask() const { return layerMask_; }
  void SetLayerMask(uint32_t mask) { layerMask_ = LayerMask{mask}; }
  const NavBuildSettings& buildSettings() const { return buildSettings_; }
  void SetBuildSettings(const NavBuildSettings& settings) { buildSettings_ = settings; }

  // Builds the mesh anew from the colliders that are level geometry (solid,
  // static or kinematic, on the layer mask; see IsStaticGeometry) and places
  // it while the surface is enabled. On failure the surface has no mesh and
  // the reason is logged; returns whether it built one.
  bool BuildNavMesh();
  // Builds at the end of this frame, once every object made in it stands in
  // place: how a level builds its mesh. Nothing happens if the surface is
  // destroyed first.
  void BuildNavMeshAtEndOfFrame();
  // Drops the mesh; agents on it are left off the mesh.
  void RemoveData();
  const std::shared_ptr<const NavMeshData>& navMeshData() const { return data_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  NavGeometry CollectGeometry() const;

  CollectObjects collectObjects_ = CollectObjects::All;
  LayerMask layerMask_{Layers::kAll};  // content names the layers or gives the bits
  NavBuildSettings buildSettings_;
  std::shared_ptr<const NavMeshData> data_;
  NavMeshInstance placed_;
};

}  // namespace Engine
