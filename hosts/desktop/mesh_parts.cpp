/*
 * Groups a mesh's triangles by where they lie, so that the renderer can skip those out of view.
 * SplitIntoParts sorts the triangles by the grid cell of their centres, rewrites the index list in
 * that order and records one range per cell. VisibleRuns then tests the ranges' boxes against a
 * view and returns what to draw. The ranges are offsets into the rewritten list, so they fit only
 * an index buffer filled after the split.
 */
#include "hosts/desktop/mesh_parts.h"

#include "platform/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Desktop {

using Engine::Vector3;

namespace {

using Cell = std::array<int, 3>;

// Rounds down, not towards zero: with cells of 16, x = -3 falls in cell -1 and x = 3 in cell 0,
// where truncation would put both in 0.
Cell CellOf(Vector3 p, float cell) {
  return {int(std::floor(p.x / cell)), int(std::floor(p.y / cell)), int(std::floor(p.z / cell))};
}

// Grows from the first corner, so the origin is not drawn into the box. Needs at least one index.
Engine::Bounds BoxOf(std::span<const Vector3> positions, std::span<const uint32_t> indices) {
  Engine::Bounds box{positions[indices[0]], {}};
  for (const uint32_t i : indices) box.Encapsulate(positions[i]);
  return box;
}

}  // namespace

void SplitIntoParts(std::span<const Vector3> positions, std::vector<uint32_t>& indices, std::vector<MeshPart>& parts,
                    float cell) {
  parts.clear();
  const size_t triangles = indices.size() / 3;
  // Also guards BoxOf, which reads the first index.
  if (triangles == 0) return;
  const Engine::Bounds whole = BoxOf(positions, indices);
  const Vector3 size = whole.size();
  // Judged by size, not by grid lines: a mesh from x = 10 to 20 would straddle cells 0 and 1 but
  // stays whole.
  if (std::max({size.x, size.y, size.z}) <= cell) {
    parts.push_back({0, uint32_t(indices.size()), whole});
    return;
  }

  struct Triangle {
    Cell cell;
    uint32_t corner[3];
  };
  std::vector<Triangle> sorted(triangles);
  for (size_t t = 0; t < triangles; ++t) {
    Triangle& tri = sorted[t];
    // The corners are copied out because the loop below overwrites the index list.
    std::copy_n(indices.begin() + ptrdiff_t(t * 3), 3, tri.corner);
    const Vector3 centre = (positions[tri.corner[0]] + positions[tri.corner[1]] + positions[tri.corner[2]]) / 3.0f;
    tri.cell = CellOf(centre, cell);
  }
  // Stable, so each part keeps its triangles in the order they were made.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Triangle& a, const Triangle& b) { return a.cell < b.cell; });

  for (size_t t = 0; t < triangles; ++t) {
    std::copy_n(sorted[t].corner, 3, indices.begin() + ptrdiff_t(t * 3));
    // A part opens with count 0 wherever the cell changes. Three triangles in cells A, A, B give
    // the ranges (0, 6) and (6, 3).
    if (t == 0 || sorted[t].cell != sorted[t - 1].cell) parts.push_back({uint32_t(t * 3), 0, {}});
    parts.back().count += 3;
  }
  // Taken from the corners, not the cell: a triangle is filed by its centre and may reach past its
  // cell, so neighbouring boxes can overlap.
  for (MeshPart& part : parts) part.bounds = BoxOf(positions, std::span(indices).subspan(part.first, part.count));
}

void VisibleRuns(std::span<const MeshPart> parts, const Engine::Matrix4x4& model, const Engine::Frustum& view,
                 std::vector<MeshPart>& runs) {
  runs.clear();
  for (const MeshPart& part : parts) {
    if (!view.Intersects(Engine::TransformBounds(model, part.bounds))) continue;
    // Visible parts (0, 6) and (6, 3) become one run (0, 9); a culled part between two others
    // leaves a gap and starts a new run. A run's bounds are left unset.
    if (!runs.empty() && runs.back().first + runs.back().count == part.first)
      runs.back().count += part.count;
    else
      runs.push_back({part.first, part.count, {}});
  }
}

}  // namespace Desktop
