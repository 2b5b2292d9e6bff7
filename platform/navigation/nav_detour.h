#pragma once
// The Detour objects behind NavMeshData, shared by the navigation sources
// only: the rest of the game sees Engine types.
#include "platform/engine/math.h"
#include "platform/navigation/nav_mesh_data.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>
#include <string>

namespace Engine {

struct NavMeshData::Detour {
  struct FreeMesh {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
  };
  struct FreeQuery {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
  };
  std::unique_ptr<dtNavMesh, FreeMesh> mesh;
  std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
  dtQueryFilter filter;
};

// Takes the tile made by dtCreateNavMeshData (and frees it, also on failure).
std::unique_ptr<NavMeshData::Detour> MakeDetour(unsigned char* tile, int tileSize, std::string& error);

// Detour reads points as three floats.
struct DetourPoint {
  float v[3];
  explicit DetourPoint(Vector3 p) : v{p.x, p.y, p.z} {}
  operator const float*() const { return v; }
};
inline Vector3 ToVector(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace Engine
