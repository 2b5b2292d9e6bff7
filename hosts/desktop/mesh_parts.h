#pragma once
// A big mesh drawn in parts. A level's scenery is combined into a few meshes
// that each span the whole level, so their bounds always meet the camera's
// view and the shadow map's box; split into parts of triangles that lie
// together, the renderer draws only the parts either of them can see.
#include "platform/engine/math.h"
#include "platform/render/frustum.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Desktop {

// A range of a mesh's index list and the box, in the mesh's space, round
// the triangles it holds.
struct MeshPart {
  uint32_t first = 0, count = 0;
  Engine::Bounds bounds;
};

// The edge of the cubes that group triangles into parts, in the mesh's units
// (metres): about the size of a station's ground, so a part is culled or
// drawn as a whole without many calls.
inline constexpr float kMeshPartCell = 16.0f;

// Reorders the triangles of `indices` so that those whose centres fall in
// the same cell come together, cells in a fixed order, and fills `parts`
// with one part per cell. A mesh that fits inside one cell stays as it is,
// in one part, without allocating once `parts` has held one (a view cone is
// filled anew every frame).
void SplitIntoParts(std::span<const Engine::Vector3> positions, std::vector<uint32_t>& indices,
                    std::vector<MeshPart>& parts, float cell = kMeshPartCell);

// Into `runs`, the index ranges to draw of a mesh placed by `model`: the
// parts whose world box meets `view`, neighbours in the index list merged
// into one range.
void VisibleRuns(std::span<const MeshPart> parts, const Engine::Matrix4x4& model, const Engine::Frustum& view,
                 std::vector<MeshPart>& runs);

}  // namespace Desktop
