/*
 * Wraps one Detour mesh and its query object, and answers point, path, move and ray searches over
 * it. MakeDetour turns a built tile into that pair, which NavMeshData then owns. Callers first get
 * a NavLocation from Nearest and hand it to the other searches, which give an unchanged, invalid
 * or blocked result for an empty one. The const methods still write to the query's search nodes,
 * so searches on one NavMeshData must not overlap across threads.
 */
#include "platform/navigation/nav_mesh_data.h"

#include "platform/navigation/nav_detour.h"

#include <recastnavigation/DetourAlloc.h>

#include <cmath>

namespace Engine {
namespace {

// Search nodes of one path query: enough for a level several times the
// size of a station.
constexpr int kSearchNodes = 4096;
constexpr int kMaxPathPolygons = 1024;
constexpr int kMaxCorners = 256;
// Polygons a single move may cross; moves are one frame long.
constexpr int kMaxMovePolygons = 16;
// How far past the search box a nearest point may lie: float noise.
constexpr float kBoxTolerance = 1e-3f;

}  // namespace

// Takes over the tile in every outcome. DT_TILE_FREE_DATA hands it to the mesh once init succeeds,
// so the later failure path must not free it again.
std::unique_ptr<NavMeshData::Detour> MakeDetour(unsigned char* tile, int tileSize, std::string& error) {
  auto detour = std::make_unique<NavMeshData::Detour>();
  detour->mesh.reset(dtAllocNavMesh());
  if (!detour->mesh || dtStatusFailed(detour->mesh->init(tile, tileSize, DT_TILE_FREE_DATA))) {
    // The mesh owns the tile only once init succeeded.
    dtFree(tile);
    error = "the walkable mesh could not be loaded into Detour";
    return nullptr;
  }
  detour->query.reset(dtAllocNavMeshQuery());
  // The query keeps a plain pointer to the mesh, so the mesh has to outlive it.
  if (!detour->query || dtStatusFailed(detour->query->init(detour->mesh.get(), kSearchNodes))) {
    error = "the path search could not be set up";
    return nullptr;
  }
  return detour;
}

// Sums straight segments: corners (0,0,0), (3,0,4), (3,0,10) give 5 + 6 = 11. Fewer than two
// corners give 0.
float NavMeshPath::Length() const {
  float length = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
  return length;
}

NavMeshData::NavMeshData(std::unique_ptr<Detour> detour, const NavBuildSettings& settings)
    : detour_(std::move(detour)), settings_(settings) {}

// Defined here because destroying the unique_ptr needs the full Detour type, which the header only
// declares.
NavMeshData::~NavMeshData() = default;

int NavMeshData::polygonCount() const {
  const dtNavMesh& mesh = *detour_->mesh;
  int count = 0;
  // Tile slots that hold no data have no header and are skipped.
  for (int i = 0; i < mesh.getMaxTiles(); ++i)
    if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header) count += tile->header->polyCount;
  return count;
}

// Falls back to the height passed in when Detour finds none, since getPolyHeight writes only on
// success.
float NavMeshData::SurfaceHeight(uint32_t polygon, Vector3 at) const {
  float height = at.y;
  detour_->query->getPolyHeight(polygon, DetourPoint(at), &height);
  return height;
}

NavLocation NavMeshData::Nearest(Vector3 point, Vector3 extents, bool* over) const {
  NavLocation found;
  float nearest[3];
  bool isOver = false;
  if (dtStatusFailed(detour_->query->findNearestPoly(DetourPoint(point), DetourPoint(extents), &detour_->filter,
                                                      &found.polygon, nearest, &isOver)))
    found.polygon = 0;
  if (found) found.position = ToVector(nearest);
  // Detour takes every polygon whose bounds touch the box, so a large
  // slanted triangle can give a point far outside it: that is not near.
  const Vector3 offset = found.position - point;
  // With extents.x at 0.5, an offset of 0.5005 still counts as near and 0.502 does not.
  if (found && (std::abs(offset.x) > extents.x + kBoxTolerance || std::abs(offset.y) > extents.y + kBoxTolerance ||
                std::abs(offset.z) > extents.z + kBoxTolerance))
    found = NavLocation{};
  if (over) *over = found && isOver;
  return found;
}

NavMeshPath NavMeshData::FindPath(NavLocation start, Vector3 goal, Vector3 goalExtents) const {
  NavMeshPath path;
  FindPath(start, goal, goalExtents, path);
  return path;
}

// The status stays Invalid and the corners empty until the last step succeeds, so every early
// return leaves a consistent failed path.
void NavMeshData::FindPath(NavLocation start, Vector3 goal, Vector3 goalExtents, NavMeshPath& path) const {
  path.corners.clear();
  path.status = NavMeshPathStatus::Invalid;
  bool goalOnMesh = false;
  const NavLocation end = Nearest(goal, goalExtents, &goalOnMesh);
  if (!start || !end) return;

  const dtNavMeshQuery& query = *detour_->query;
  dtPolyRef polygons[kMaxPathPolygons];
  int count = 0;
  // Finds the corridor of polygons; a corridor longer than the buffer is cut short and then counts
  // as not reaching the goal.
  const dtStatus status = query.findPath(start.polygon, end.polygon, DetourPoint(start.position),
                                         DetourPoint(end.position), &detour_->filter, polygons, &count,
                                         kMaxPathPolygons);
  if (dtStatusFailed(status) || count == 0) return;

  // A search that cannot reach the goal ends at the polygon nearest to it.
  const bool reached = polygons[count - 1] == end.polygon;
  DetourPoint last(end.position);
  // The corner search needs an end point inside the corridor's last polygon, so an unreached goal
  // is pulled onto it.
  if (!reached) query.closestPointOnPoly(polygons[count - 1], DetourPoint(end.position), last.v, nullptr);

  float corners[kMaxCorners * 3];
  int cornerCount = 0;
  if (dtStatusFailed(query.findStraightPath(DetourPoint(start.position), last, polygons, count, corners, nullptr,
                                            nullptr, &cornerCount, kMaxCorners)))
    return;
  for (int i = 0; i < cornerCount; ++i) path.corners.push_back(ToVector(corners + 3 * i));
  // A goal inside a pillar snaps to the pillar's edge: its polygon may be reached, yet the path is
  // Partial because the goal itself is off the mesh.
  path.status = reached && goalOnMesh ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
}

NavLocation NavMeshData::MoveAlongSurface(NavLocation from, Vector3 target) const {
  if (!from) return from;
  float result[3];
  dtPolyRef visited[kMaxMovePolygons];
  int visitedCount = 0;
  if (dtStatusFailed(detour_->query->moveAlongSurface(from.polygon, DetourPoint(from.position), DetourPoint(target),
                                                      &detour_->filter, result, visited, &visitedCount,
                                                      kMaxMovePolygons)) ||
      visitedCount == 0)
    return from;
  NavLocation moved{visited[visitedCount - 1], ToVector(result)};
  // Detour slides in plan view and does not project the result onto the surface, so the height is
  // looked up in the last polygon visited.
  moved.position.y = SurfaceHeight(moved.polygon, moved.position);
  return moved;
}

bool NavMeshData::Raycast(NavLocation from, Vector3 target, NavMeshHit& hit) const {
  float t = 0.0f;
  float normal[3] = {0, 0, 0};
  dtPolyRef polygons[kMaxPathPolygons];
  int count = 0;
  if (!from || dtStatusFailed(detour_->query->raycast(from.polygon, DetourPoint(from.position), DetourPoint(target),
                                                      &detour_->filter, &t, normal, polygons, &count,
                                                      kMaxPathPolygons)) ||
      count == 0) {
    // A trace that cannot run counts as blocked at its start, so callers do not take the way as
    // open.
    hit = NavMeshHit{from.position, Vector3::zero(), 0.0f, true};
    return true;
  }
  // Detour gives t as a fraction of the way and a huge value when no edge is met. From x = 0 to x
  // = 10, t = 0.3 stops at x = 3.
  const bool blocked = t <= 1.0f;
  Vector3 end = blocked ? Vector3::LerpUnclamped(from.position, target, t) : target;
  end.y = SurfaceHeight(polygons[count - 1], end);
  hit = NavMeshHit{end, blocked ? ToVector(normal) : Vector3::zero(), Vector3::Distance(from.position, end), blocked};
  return blocked;
}

}  // namespace Engine
