#include "platform/ui/draw_list.h"

#include "platform/ui/canvas_group.h"
#include "platform/ui/lookup.h"

namespace Engine::UI {

namespace {

std::array<Vector3, 4> InWorld(const Rect& r, const Matrix4x4& toWorld) {
  return {toWorld.MultiplyPoint3x4({r.x, r.y, 0}), toWorld.MultiplyPoint3x4({r.x, r.yMax(), 0}),
          toWorld.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), toWorld.MultiplyPoint3x4({r.xMax(), r.y, 0})};
}

std::array<Vector2, 4> OnScreen(const std::array<Vector3, 4>& world, const Canvas& canvas) {
  std::array<Vector2, 4> out;
  for (size_t i = 0; i < 4; ++i) out[i] = canvas.WorldToScreen(world[i]);
  return out;
}

DrawItem MakeItem(const Graphic& g, const RectTransform& rt, const Rect& whole, const Matrix4x4& toWorld,
                  const Canvas& canvas, const GroupState& groups) {
  DrawItem item;
  item.graphic = &g;
  item.element = &rt;
  item.canvas = &canvas;
  const Rect drawn = g.DrawRectIn(whole);
  item.worldCorners = InWorld(drawn, toWorld);
  item.corners = OnScreen(item.worldCorners, canvas);
  item.rectCorners = drawn == whole ? item.corners : OnScreen(InWorld(whole, toWorld), canvas);
  item.color = g.color() * g.tint();
  item.color.a *= groups.alpha;
  item.blocksRaycasts = g.raycastTarget() && groups.blocksRaycasts;
  return item;
}

// Depth first with the world matrix and the parent's rect carried down, so
// each element costs one matrix product rather than walks to the root.
void Visit(const Transform* t, const Matrix4x4& parentToWorld, const Rect& parentRect, const Canvas& canvas,
           GroupState inherited, std::vector<DrawItem>& out) {
  const GameObject* go = t->gameObject();
  if (!go->activeSelf()) return;
  const Canvas* own = Lookup<Canvas>(go);
  if (own && !own->enabled()) return;
  const CanvasGroup* group = Lookup<CanvasGroup>(go);
  const GroupState state = group ? group->Apply(inherited) : inherited;
  const Matrix4x4 toWorld = parentToWorld * Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
  const RectTransform* rt = Lookup<RectTransform>(go);
  // Below an object that is no element, rects start again from nothing.
  const Rect rect = rt ? rt->RectIn(parentRect) : Rect{};
  if (rt)
    ForEachOf<Graphic>(go, [&](const Graphic& g) {
      if (g.enabled()) out.push_back(MakeItem(g, *rt, rect, toWorld, canvas, state));
    });
  for (const Transform* child : t->children()) Visit(child, toWorld, rect, canvas, state, out);
}

}  // namespace

std::vector<DrawItem> BuildDrawList() {
  std::vector<DrawItem> out;
  BuildDrawList(out);
  return out;
}

void BuildDrawList(std::vector<DrawItem>& out) {
  out.clear();
  for (const Canvas* canvas : Canvas::RootCanvases()) {
    if (!canvas->isSeen()) continue;
    const Transform* root = canvas->transform();
    const Transform* parent = root->parent();
    const GroupState above = parent ? CanvasGroup::StateOf(parent->gameObject()) : GroupState{};
    Visit(root, parent ? parent->localToWorldMatrix() : Matrix4x4::identity(), Rect{}, *canvas, above, out);
  }
}

bool InsideQuad(const std::array<Vector2, 4>& quad, Vector2 p) {
  // Inside a convex quad the point is on the same side of every edge,
  // whichever way round the corners run (a mirrored element runs the other way).
  bool anyLeft = false, anyRight = false;
  for (size_t i = 0; i < 4; ++i) {
    const Vector2 a = quad[i], b = quad[(i + 1) % 4];
    const float side = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    anyLeft |= side > 0;
    anyRight |= side < 0;
  }
  return anyLeft != anyRight;
}

}  // namespace Engine::UI
