#pragma once
// What the canvases show, in the order they show it: the one description the
// renderer draws from and the touches are tested against.
//
// Back to front means: root canvases in their order (Canvas::RootCanvases),
// and inside a canvas its hierarchy depth first, a parent before its
// children and later siblings over earlier ones. Inactive objects, disabled
// graphics and everything under a switched-off canvas are left out, and so
// are world-space canvases that no camera sees.
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

#include <array>
#include <vector>

namespace Engine::UI {

struct DrawItem {
  const Graphic* graphic = nullptr;
  const RectTransform* element = nullptr;
  const Canvas* canvas = nullptr;  // the root canvas
  // The graphic's draw rect on screen, in pixels: lower-left, upper-left,
  // upper-right, lower-right.
  std::array<Vector2, 4> corners;
  // The same corners in the world, where a world-space canvas is drawn
  // (for an overlay the world is the screen).
  std::array<Vector3, 4> worldCorners;
  // The element's whole rect on screen, the same way round: what touches hit.
  std::array<Vector2, 4> rectCorners;
  Color color;  // the graphic's colour times its tint, alpha times the groups' alpha
  // A raycast target that no canvas group lets touches through.
  bool blocksRaycasts = false;
};

// Reads the layout as it stands; lay out first (Canvas::LayoutAll) when the
// hierarchy changed since the last frame hook.
std::vector<DrawItem> BuildDrawList();
// The same into `out`, which keeps its memory (cleared first).
void BuildDrawList(std::vector<DrawItem>& out);

// Whether a point is inside (or on the edge of) a convex quad of screen
// corners; false for a quad of no area.
bool InsideQuad(const std::array<Vector2, 4>& quad, Vector2 point);

}  // namespace Engine::UI
