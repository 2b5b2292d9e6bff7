#include "platform/navigation/nav_mesh_builder.h"

#include "platform/navigation/nav_detour.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <cmath>
#include <string>

namespace Engine {
namespace {

// Polygons the search may enter carry this flag; Detour skips flagless ones.
constexpr unsigned short kWalkableFlag = 1;
// Regions smaller than this many cells merge into a neighbour, so an open
// floor becomes a few large polygons rather than many slivers.
constexpr int kMergeRegionCells = 400;
// Keeps one build from taking all memory on a level whose cell size is far
// too small for it.
constexpr int kMaxGridCells = 4096;
constexpr float kMaxEdgeLength = 12.0f;   // metres; long outline edges are split
constexpr float kMaxOutlineError = 1.3f;  // cells the outline may stray from the voxels
constexpr float kCellSlack = 1e-3f;
constexpr const char* kNowhereToStand = "the geometry has nowhere an agent can stand";

// Keeps the first error Recast reports, for the build's message.
class BuildContext : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string firstError;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR && firstError.empty()) firstError.assign(msg, size_t(len));
  }
};

struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }
bool NonNegative(float v) { return std::isfinite(v) && v >= 0.0f; }

std::string CheckSettings(const NavBuildSettings& s) {
  if (!NonNegative(s.agentRadius)) return "agentRadius must be zero or more";
  if (!Positive(s.agentHeight)) return "agentHeight must be more than zero";
  if (!NonNegative(s.agentClimb)) return "agentClimb must be zero or more";
  if (!(s.agentSlope >= 0.0f && s.agentSlope < 90.0f)) return "agentSlope must be from 0 to under 90 degrees";
  if (!Positive(s.cellSize)) return "cellSize must be more than zero";
  if (!Positive(s.cellHeight)) return "cellHeight must be more than zero";
  if (!NonNegative(s.minRegionArea)) return "minRegionArea must be zero or more";
  return {};
}

std::string CheckGeometry(const std::vector<Vector3>& vertices, const std::vector<int>& triangles) {
  if (triangles.empty()) return "no triangles to build from";
  if (triangles.size() % 3 != 0) return "the triangle list holds " + std::to_string(triangles.size()) +
                                        " indices, not a multiple of three";
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || size_t(triangles[i]) >= vertices.size())
      return "triangle index " + std::to_string(i) + " is " + std::to_string(triangles[i]) + ", outside the " +
             std::to_string(vertices.size()) + " vertices";
  for (const Vector3& v : vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return "a vertex is not a finite number";
  return {};
}

// The triangles as Recast reads them, the walkable ones marked.
struct Input {
  std::vector<float> verts;
  const std::vector<int>& tris;
  std::vector<unsigned char> areas;
  int vertexCount() const { return int(verts.size() / 3); }
  int triangleCount() const { return int(tris.size() / 3); }
};

Input Prepare(BuildContext& ctx, const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
              float slope) {
  Input in{{}, triangles, std::vector<unsigned char>(triangles.size() / 3, RC_NULL_AREA)};
  in.verts.reserve(vertices.size() * 3);
  for (const Vector3& v : vertices) in.verts.insert(in.verts.end(), {v.x, v.y, v.z});
  rcMarkWalkableTriangles(&ctx, slope, in.verts.data(), in.vertexCount(), in.tris.data(), in.triangleCount(),
                          in.areas.data());
  return in;
}

// The heights of the walkable triangles; false when there are none.
bool WalkableHeights(const Input& in, float& low, float& high) {
  low = Mathf::Infinity;
  high = -Mathf::Infinity;
  for (int t = 0; t < in.triangleCount(); ++t) {
    if (in.areas[size_t(t)] == RC_NULL_AREA) continue;
    for (int k = 0; k < 3; ++k) {
      const float y = in.verts[size_t(in.tris[size_t(3 * t + k)]) * 3 + 1];
      low = std::min(low, y);
      high = std::max(high, y);
    }
  }
  return low <= high;
}

rcConfig MakeConfig(const NavBuildSettings& s, const Input& in, float low, float high) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentSlope;
  // In whole cells; the slack keeps 0.4 / 0.05 from rounding down to 7.
  cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight - kCellSlack));
  cfg.walkableClimb = int(std::floor(s.agentClimb / s.cellHeight + kCellSlack));
  cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize - kCellSlack));
  cfg.maxEdgeLen = int(kMaxEdgeLength / s.cellSize);
  cfg.maxSimplificationError = kMaxOutlineError;
  cfg.minRegionArea = int(s.minRegionArea / (s.cellSize * s.cellSize));
  cfg.mergeRegionArea = kMergeRegionCells;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = s.cellSize * 6.0f;
  cfg.detailSampleMaxError = s.cellHeight;
  rcCalcBounds(in.verts.data(), in.vertexCount(), cfg.bmin, cfg.bmax);
  // A cell of margin keeps flat geometry (a lone wall) from making an empty
  // grid, and edges on the bounds from being clipped.
  for (int axis : {0, 2}) {
    cfg.bmin[axis] -= cfg.cs;
    cfg.bmax[axis] += cfg.cs;
  }
  // Only heights an agent can meet matter: from a step below the lowest
  // walkable triangle to a head height above the highest. Leaving the rest
  // out (the underside of a floor slab, a roof) saves voxelising it.
  cfg.bmin[1] = std::max(cfg.bmin[1], low - s.agentClimb - cfg.ch);
  cfg.bmax[1] = std::min(cfg.bmax[1], high + s.agentHeight + cfg.ch);
  // Voxel tops round up to the grid. Starting the grid just above a line of
  // the world's grid of cell heights keeps a floor at a whole number of cell
  // heights (y = 0, y = 1) at its height rather than a cell above it.
  cfg.bmin[1] = std::floor(cfg.bmin[1] / cfg.ch) * cfg.ch - cfg.ch + cfg.ch * 1e-3f;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

std::string Failed(const char* stage, const BuildContext& ctx) {
  std::string text = std::string("the navigation build failed at ") + stage;
  if (!ctx.firstError.empty()) text += ": " + ctx.firstError;
  return text;
}

// Voxelises the triangles and keeps the voxels an agent can stand on.
RecastPtr<rcCompactHeightfield> Voxelise(BuildContext& ctx, const rcConfig& cfg, const Input& in, std::string& error) {
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = Failed("the voxel grid", ctx);
    return nullptr;
  }
  if (!rcRasterizeTriangles(&ctx, in.verts.data(), in.vertexCount(), in.tris.data(), in.areas.data(),
                            in.triangleCount(), *solid, cfg.walkableClimb)) {
    error = Failed("voxelising the triangles", ctx);
    return nullptr;
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> open(rcAllocCompactHeightfield());
  if (!open || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *open) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *open)) {
    error = Failed("the walkable voxels", ctx);
    return nullptr;
  }
  return open;
}

struct Polygons {
  RecastPtr<rcPolyMesh> mesh;
  RecastPtr<rcPolyMeshDetail> detail;
};

// Splits the walkable voxels into regions and outlines them as polygons,
// with a detail mesh that follows the height of the ground.
Polygons Outline(BuildContext& ctx, const rcConfig& cfg, rcCompactHeightfield& open, std::string& error) {
  Polygons out;
  if (!rcBuildDistanceField(&ctx, open) ||
      !rcBuildRegions(&ctx, open, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = Failed("the walkable regions", ctx);
    return out;
  }
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, open, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    error = Failed("the region outlines", ctx);
    return out;
  }
  out.mesh.reset(rcAllocPolyMesh());
  if (!out.mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *out.mesh)) {
    error = Failed("the polygons", ctx);
    return {};
  }
  out.detail.reset(rcAllocPolyMeshDetail());
  if (!out.detail ||
      !rcBuildPolyMeshDetail(&ctx, *out.mesh, open, cfg.detailSampleDist, cfg.detailSampleMaxError, *out.detail)) {
    error = Failed("the surface heights", ctx);
    return {};
  }
  return out;
}

std::unique_ptr<NavMeshData::Detour> ToDetour(const NavBuildSettings& s, const rcConfig& cfg, Polygons& polys,
                                              std::string& error) {
  rcPolyMesh& pm = *polys.mesh;
  for (int i = 0; i < pm.npolys; ++i) pm.flags[i] = pm.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = pm.verts;
  params.vertCount = pm.nverts;
  params.polys = pm.polys;
  params.polyAreas = pm.areas;
  params.polyFlags = pm.flags;
  params.polyCount = pm.npolys;
  params.nvp = pm.nvp;
  params.detailMeshes = polys.detail->meshes;
  params.detailVerts = polys.detail->verts;
  params.detailVertsCount = polys.detail->nverts;
  params.detailTris = polys.detail->tris;
  params.detailTriCount = polys.detail->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  rcVcopy(params.bmin, pm.bmin);
  rcVcopy(params.bmax, pm.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* tile = nullptr;
  int tileSize = 0;
  if (!dtCreateNavMeshData(&params, &tile, &tileSize)) {
    error = "the walkable mesh has " + std::to_string(pm.nverts) +
            " vertices, more than one mesh holds; use a larger cellSize";
    return nullptr;
  }
  return MakeDetour(tile, tileSize, error);
}

}  // namespace

NavBuildResult NavMeshBuilder::Build(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                                     const NavBuildSettings& settings) {
  NavBuildResult result;
  result.error = CheckSettings(settings);
  if (result.error.empty()) result.error = CheckGeometry(vertices, triangles);
  if (!result.error.empty()) return result;

  BuildContext ctx;
  const Input in = Prepare(ctx, vertices, triangles, settings.agentSlope);
  float low, high;
  if (!WalkableHeights(in, low, high)) {
    result.error = kNowhereToStand;
    return result;
  }
  const rcConfig cfg = MakeConfig(settings, in, low, high);
  if (cfg.width > kMaxGridCells || cfg.height > kMaxGridCells ||
      (cfg.bmax[1] - cfg.bmin[1]) / cfg.ch > RC_SPAN_MAX_HEIGHT) {
    result.error = "the geometry is too large for cellSize " + std::to_string(settings.cellSize) +
                   " and cellHeight " + std::to_string(settings.cellHeight);
    return result;
  }

  RecastPtr<rcCompactHeightfield> open = Voxelise(ctx, cfg, in, result.error);
  if (!open) return result;
  Polygons polys = Outline(ctx, cfg, *open, result.error);
  if (!polys.mesh) return result;
  if (polys.mesh->npolys == 0) {
    result.error = kNowhereToStand;
    return result;
  }
  std::unique_ptr<NavMeshData::Detour> detour = ToDetour(settings, cfg, polys, result.error);
  if (detour) result.data = std::make_shared<NavMeshData>(std::move(detour), settings);
  return result;
}

}  // namespace Engine
