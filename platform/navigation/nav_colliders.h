#pragma once
// The level's static colliders as walkable-mesh geometry.
#include "platform/navigation/nav_geometry.h"

#include <cstdint>

namespace Engine {

class Collider;

// Whether a collider is level geometry: in the physics world (enabled, on an
// active object), solid rather than a trigger, not moved by a dynamic body,
// and on a layer of `layerMask`.
bool IsStaticGeometry(const Collider& collider, uint32_t layerMask);

// Adds the collider's solid as it stands in the world now. Spheres and
// capsules grow with the largest scale across them, as in the physics world.
// False, adding nothing, for a mesh collider whose points enclose no volume.
bool AddColliderShape(NavGeometry& geometry, const Collider& collider);

}  // namespace Engine
