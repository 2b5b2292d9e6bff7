/*
 * Sizes and positions the children of layout groups under a root, one axis at a time. ApplyLayout
 * lists the live groups and runs two steps over them: CalculateAlong stores what the children ask
 * for in cells_ and totals_, then SetChildrenAlong turns those into positions and sizes. An inner
 * group's totals feed its parent's sums, and the parent's placement in turn decides the inner
 * group's rect. Results go out through RectTransform::DriveFromParentEdge, so the Transforms still
 * have to be placed afterwards.
 */
#include "platform/ui/layout.h"

#include "platform/ui/graphic.h"
#include "platform/ui/lookup.h"

#include <algorithm>

namespace Engine::UI {

namespace {

float Along(Vector2 v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }

float Along(const Rect& r, Axis axis) { return axis == Axis::Horizontal ? r.width : r.height; }

// A disabled element counts as none, so neither its overrides nor its ignoreLayout apply.
const LayoutElement* EnabledLayoutElement(const GameObject* go) {
  const LayoutElement* e = Lookup<LayoutElement>(go);
  return e && e->enabled() ? e : nullptr;
}

void Override(float& value, float setting) {
  // Zero is a real setting: 0 replaces a value of 60, while -1 leaves the 60.
  if (setting >= 0) value = setting;
}

void CollectGroups(Transform* t, std::vector<LayoutGroup*>& out) {
  GameObject* go = t->gameObject();
  // An inactive object hides its whole subtree, whereas a disabled group is merely left out and
  // its children are still visited.
  if (!go->activeSelf()) return;
  LayoutGroup* g = Lookup<LayoutGroup>(go);
  // A group is listed before its descendants, an order ApplyLayout depends on. RectSize needs the
  // RectTransform tested for here.
  if (g && g->enabled() && Lookup<RectTransform>(go)) out.push_back(g);
  for (Transform* child : t->children()) CollectGroups(child, out);
}

}  // namespace

LayoutSizes LayoutSizesOf(const RectTransform& element, Axis axis) {
  const GameObject* go = element.gameObject();
  LayoutSizes s;
  const LayoutGroup* group = Lookup<LayoutGroup>(go);
  if (group && group->isActiveAndEnabled()) {
    s = group->totals(axis);
  } else {
    ForEachOf<Graphic>(go, [&](const Graphic& g) {
      // Several graphics on one object give the largest preferred size. Min stays 0, so a graphic
      // alone lets its element shrink to nothing.
      if (g.enabled()) s.preferred = std::max(s.preferred, Along(g.preferredSize(), axis));
    });
  }
  if (const LayoutElement* e = EnabledLayoutElement(go)) {
    const bool h = axis == Axis::Horizontal;
    Override(s.min, h ? e->minWidth : e->minHeight);
    Override(s.preferred, h ? e->preferredWidth : e->preferredHeight);
    Override(s.flexible, h ? e->flexibleWidth : e->flexibleHeight);
  }
  // An override can put min above preferred: min 80 with preferred 50 gives preferred 80.
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

void ApplyLayout(Transform* root) {
  // Every canvas lays out every frame: the list of groups keeps its memory
  // from one call to the next (taken out while in use, should a group's
  // layout ever lay out another canvas).
  static std::vector<LayoutGroup*> kept;
  std::vector<LayoutGroup*> groups = std::move(kept);
  // The recycled list still holds the groups of the last call.
  groups.clear();
  CollectGroups(root, groups);
  for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
    // Backwards, inner groups have fresh totals before outer ones read them; forwards, outer
    // groups have sized inner ones before RectSize reads their rects. One axis must finish before
    // the next starts, because CalculateAlong refills the cells_ that SetChildrenAlong reads.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) (*it)->CalculateAlong(axis);
    for (LayoutGroup* g : groups) g->SetChildrenAlong(axis);
  }
  kept = std::move(groups);
}

// --- LayoutGroup -------------------------------------------------------------

template <class F>
void LayoutGroup::ForEachLayoutChild(F&& f) const {
  for (Transform* child : transform()->children()) {
    GameObject* go = child->gameObject();
    if (!go->activeSelf()) continue;
    RectTransform* rt = Lookup<RectTransform>(go);
    const LayoutElement* e = EnabledLayoutElement(go);
    if (rt && !(e && e->ignoreLayout)) f(rt);
  }
}

float LayoutGroup::RectSize(Axis axis) const { return Along(Lookup<RectTransform>(gameObject())->rect(), axis); }

// Positions run from the left edge along x and from the top edge along y.
float LayoutGroup::AlignmentAlong(Axis axis) const {
  const Vector2 a = AlignmentOf(childAlignment);
  return axis == Axis::Horizontal ? a.x : 1.0f - a.y;
}

float LayoutGroup::StartOffset(Axis axis, float used, float size) const {
  const bool h = axis == Axis::Horizontal;
  // With size 200, 10 of padding at both ends and 100 used, surplus is 80, so centred content
  // starts at 10 + 40 = 50.
  const float surplus = size - (used + (h ? padding.horizontal() : padding.vertical()));
  return (h ? padding.left : padding.top) + surplus * AlignmentAlong(axis);
}

// --- rows and columns --------------------------------------------------------

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, Axis axis) const {
  LayoutSizes s;
  if (controls(axis)) {
    s = LayoutSizesOf(child, axis);
  } else {
    // An uncontrolled child reports its current size as both min and preferred, so it does not
    // shrink.
    s.min = s.preferred = Along(child.rect(), axis);
  }
  // The 1 is a floor: a child that asks for 3 keeps its 3.
  if (expands(axis)) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

void HorizontalOrVerticalLayoutGroup::CalculateAlong(Axis axis) {
  const bool main = isMain(axis);
  const float pad = axis == Axis::Horizontal ? padding.horizontal() : padding.vertical();
  cells_.clear();
  ForEachLayoutChild([&](RectTransform* child) { cells_.push_back({child, ChildSizes(*child, axis)}); });
  LayoutSizes t{pad, pad, 0};
  for (const Cell& cell : cells_) {
    const LayoutSizes& c = cell.sizes;
    // Along the run sizes add up; across it the largest child decides, with padding added before
    // comparing.
    if (main) {
      t.min += c.min;
      t.preferred += c.preferred;
      t.flexible += c.flexible;
    } else {
      t.min = std::max(t.min, c.min + pad);
      t.preferred = std::max(t.preferred, c.preferred + pad);
      t.flexible = std::max(t.flexible, c.flexible);
    }
  }
  // There is one gap fewer than children; the empty test keeps the unsigned size() - 1 from
  // wrapping round.
  if (main && !cells_.empty()) {
    const float gaps = spacing * float(cells_.size() - 1);
    t.min += gaps;
    t.preferred += gaps;
  }
  t.preferred = std::max(t.preferred, t.min);
  totals_[int(axis)] = t;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlong(Axis axis) {
  const bool h = axis == Axis::Horizontal;
  const Edge edge = h ? Edge::Left : Edge::Top;
  const float size = RectSize(axis);
  const float pad = h ? padding.horizontal() : padding.vertical();
  const float alignment = AlignmentAlong(axis);

  // Puts a child in its cell: sized to it, or at its own size (which it
  // gave as its min) aligned inside it. The canvas places the Transforms after.
  auto place = [&](const Cell& c, float at, float cell) {
    if (controls(axis))
      c.child->DriveFromParentEdge(edge, at, cell);
    else
      c.child->DriveFromParentEdge(edge, at + (cell - c.sizes.min) * alignment, c.sizes.min);
  };

  if (!isMain(axis)) {
    for (const Cell& c : cells_) {
      // With size 100, padding 20 and a child of min 10 and preferred 50, the cell is 50, or 80 if
      // the child is flexible.
      const float cell = Mathf::Clamp(size - pad, c.sizes.min, c.sizes.flexible > 0 ? size : c.sizes.preferred);
      place(c, StartOffset(axis, cell, size), cell);
    }
    return;
  }

  const LayoutSizes& t = totals_[int(axis)];
  float at = h ? padding.left : padding.top;
  float perFlexible = 0;
  const float surplus = size - t.preferred;
  if (surplus > 0) {
    // StartOffset adds the padding itself, so it is taken out of the total first. With flexible
    // children, a surplus of 60 over a total of 3 gives 20 per unit, so a child with flexible 2
    // grows by 40.
    if (t.flexible == 0)
      at = StartOffset(axis, t.preferred - pad, size);
    else
      perFlexible = surplus / t.flexible;
  }
  // Below the preferred total, children shrink from preferred towards min together.
  const float towardsPreferred = t.min != t.preferred ? Mathf::Clamp01((size - t.min) / (t.preferred - t.min)) : 0.0f;
  for (const Cell& c : cells_) {
    // With totals of min 60 and preferred 140, size 100 gives a factor of 0.5, so a child of 20 to
    // 60 gets 40. Below the min total the factor is 0 and children keep their min, running past
    // the group's end.
    const float cell = Mathf::Lerp(c.sizes.min, c.sizes.preferred, towardsPreferred) + c.sizes.flexible * perFlexible;
    place(c, at, cell);
    at += cell + spacing;
  }
}

}  // namespace Engine::UI
