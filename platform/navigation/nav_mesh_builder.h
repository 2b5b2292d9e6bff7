#pragma once
// Builds the walkable mesh of a level from triangles with Recast: the
// triangles are voxelised, the voxels an agent can stand on (enough head
// room, a gentle enough slope, at least its radius away from any wall) are
// kept, and their outline becomes the polygon mesh that Detour searches.
#include "platform/engine/math.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class NavMeshData;

// The agent the mesh is made for, and how finely the level is sampled.
// Lengths are metres, the slope is degrees.
struct NavBuildSettings {
  float agentRadius = 0.5f;   // the mesh keeps this far from walls
  float agentHeight = 2.0f;   // head room needed under ceilings
  float agentClimb = 0.4f;    // the highest step walked up
  float agentSlope = 45.0f;   // the steepest walkable slope
  // Voxel sizes. The outline of the mesh is as exact as a cell; the build
  // time grows with the square of 1 / cellSize (a station-sized level takes
  // about 11 ms at 0.25). Keep agentRadius a whole number of cells, or the
  // mesh keeps up to a cell further from walls. Slopes steeper than about
  // atan(agentClimb / (2 cellSize)), 38 degrees here, break into steps too
  // high to climb: ramps that steep need a smaller cellSize. Floors at a
  // whole number of cell heights (y = 0, y = 1) are met exactly; elsewhere
  // the mesh lies up to a cellHeight above the ground.
  float cellSize = 0.25f;
  float cellHeight = 0.05f;
  float minRegionArea = 2.0f;  // walkable islands smaller than this (square metres) are dropped

  template <class V>
  void Reflect(V& v) {
    v("agentRadius", agentRadius);
    v("agentHeight", agentHeight);
    v("agentClimb", agentClimb);
    v("agentSlope", agentSlope);
    v("cellSize", cellSize);
    v("cellHeight", cellHeight);
    v("minRegionArea", minRegionArea);
  }
};

struct NavBuildResult {
  std::shared_ptr<NavMeshData> data;  // null when the build failed
  std::string error;                  // why it failed
};

namespace NavMeshBuilder {
// `triangles` holds three indices into `vertices` per triangle, in world
// space. A triangle is walkable when the normal cross(b - a, c - a) points
// up within agentSlope (clockwise seen from above, the winding of our
// meshes); every triangle, walkable or not, blocks what lies inside it.
// Fails with a message for bad settings, indices out of range, or geometry
// with nowhere to stand.
NavBuildResult Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                     const NavBuildSettings& settings);
}  // namespace NavMeshBuilder

}  // namespace Engine
