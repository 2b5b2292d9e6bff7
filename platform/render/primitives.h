#pragma once
// The built-in shapes, made in code once and shared by every user:
//   Cube      1 x 1 x 1 about the origin; 24 vertices (4 a face), 12 triangles.
//   Sphere    diameter 1; 24 segments around, 16 rings; 425 vertices, 720 triangles.
//   Capsule   height 2, radius 0.5, along Y; 450 vertices, 768 triangles.
//   Cylinder  height 2, radius 0.5, along Y, with caps; 100 vertices, 96 triangles.
//   Plane     10 x 10 on XZ facing +Y, 10 x 10 cells; 121 vertices, 200 triangles.
//   Quad      1 x 1 on XY facing -Z (towards a camera that looks along +Z); 4 vertices, 2 triangles.
// Every one has normals and uv; the closed ones have outward normals.
#include "platform/engine/enum.h"
#include "platform/render/mesh.h"

namespace Engine {

enum class PrimitiveType { None, Cube, Sphere, Capsule, Cylinder, Plane, Quad };
TW_ENUM(PrimitiveType, None, Cube, Sphere, Capsule, Cylinder, Plane, Quad)

namespace Primitives {
// The shared mesh of a shape, null for None. Copy it before changing it.
const Mesh* Get(PrimitiveType type);
}  // namespace Primitives

}  // namespace Engine
