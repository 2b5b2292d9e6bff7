/*
 * Turns anchors, pivot, size and position into a rectangle and into the Transform's local
 * position. The fields in a_ are the source: rect() is worked out from them on request, up through
 * the parent elements, and so is current even before the Transform is placed. PlaceIn writes the
 * Transform and remembers the result in written_, which lets PendingMove tell a later direct move
 * from its own. The setters change a_ and then call Place, while DriveFromParentEdge leaves
 * placing to its caller.
 */
#include "platform/ui/rect_transform.h"

#include "platform/ui/lookup.h"

namespace Engine::UI {

Vector2 AlignmentOf(TextAnchor anchor) {
  // Relies on the enum running in rows of three from the top: MiddleRight is 5, so x is 2 * 0.5 =
  // 1 and y is 1 - 1 * 0.5 = 0.5.
  const int i = int(anchor);
  return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}

Rect PlaceInParent(const Rect& parent, const Anchoring& a) {
  const Vector2 parentMin{parent.x, parent.y};
  const Vector2 parentSize{parent.width, parent.height};
  // For a parent of (0, 0, 200, 100), anchors 0 to 1, sizeDelta (-20, -10), centred pivot and no
  // offset, size is 180x90, reference is (100, 50) and the result is (10, 5, 180, 90).
  const Vector2 size = Vector2::Scale(parentSize, a.anchorMax - a.anchorMin) + a.sizeDelta;
  // The point of the anchor box that lines up with the pivot.
  const Vector2 anchorAtPivot = a.anchorMin + Vector2::Scale(a.anchorMax - a.anchorMin, a.pivot);
  const Vector2 reference = parentMin + Vector2::Scale(parentSize, anchorAtPivot);
  const Vector2 min = reference + a.anchoredPosition - Vector2::Scale(size, a.pivot);
  return {min.x, min.y, size.x, size.y};
}

// --- placement ---------------------------------------------------------------

RectTransform* RectTransform::parentElement() const {
  Transform* parent = transform()->parent();
  // Looks one level up: a plain object in between ends the chain of elements.
  return parent ? Lookup<RectTransform>(parent->gameObject()) : nullptr;
}

Rect RectTransform::parentRect() const {
  const RectTransform* parent = parentElement();
  return parent ? parent->rect() : Rect{};
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
  const Rect inParent = PlaceInParent(parentRect, a_);
  return {-a_.pivot.x * inParent.width, -a_.pivot.y * inParent.height, inParent.width, inParent.height};
}

Rect RectTransform::rect() const { return RectIn(parentRect()); }

Vector2 RectTransform::PendingMove() const {
  if (!placed_) return {};
  const Vector3 now = transform()->localPosition();
  return {now.x - written_.x, now.y - written_.y};
}

void RectTransform::ForgetMove() {
  // Moving the baseline to the current position makes PendingMove zero without touching the
  // Transform.
  if (placed_) written_ = transform()->localPosition();
}

Vector2 RectTransform::anchoredPosition() const { return a_.anchoredPosition + PendingMove(); }

void RectTransform::Place() {
  if (const RectTransform* parent = parentElement()) PlaceIn(parent->rect());
}

void RectTransform::PlaceIn(const Rect& parentRect) {
  // A direct move has to be taken in before written_ is replaced, or it would be lost.
  a_.anchoredPosition += PendingMove();
  const Rect inParent = PlaceInParent(parentRect, a_);
  const Vector2 pivotAt = Vector2{inParent.x, inParent.y} + Vector2::Scale({inParent.width, inParent.height}, a_.pivot);
  // The parent's rect is measured from the parent's pivot, so the pivot's place in it serves as
  // the local position. Depth is kept as it was.
  written_ = {pivotAt.x, pivotAt.y, transform()->localPosition().z};
  transform()->SetLocalPosition(written_);
  placed_ = true;
}

// --- setters -----------------------------------------------------------------

void RectTransform::SetAnchorMin(Vector2 v) {
  a_.anchorMin = v;
  Place();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  a_.anchorMax = v;
  Place();
}

void RectTransform::SetPivot(Vector2 v) {
  a_.pivot = v;
  Place();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  a_.sizeDelta = v;
  Place();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  // Without this, placing would add an earlier direct move on top of v.
  ForgetMove();
  a_.anchoredPosition = v;
  Place();
}

void RectTransform::SetAnchoring(const Anchoring& a) {
  ForgetMove();
  a_ = a;
  Place();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(a_.sizeDelta, a_.pivot); }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(a_.sizeDelta, Vector2::one() - a_.pivot);
}

void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 shift = v - offsetMin();
  // The opposite corner stays put. Along one axis with offsets -40 and 60 and pivot 0.5, setting
  // -20 gives shift 20, moves the position from 10 to 20 and cuts the size from 100 to 80, so
  // offsetMax is still 20 + 40 = 60.
  const Vector2 position = anchoredPosition() + Vector2::Scale(shift, Vector2::one() - a_.pivot);
  a_.sizeDelta -= shift;
  SetAnchoredPosition(position);
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 shift = v - offsetMax();
  const Vector2 position = anchoredPosition() + Vector2::Scale(shift, a_.pivot);
  a_.sizeDelta += shift;
  SetAnchoredPosition(position);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = int(axis);
  const Rect parent = parentRect();
  const float parentSize = i == 0 ? parent.width : parent.height;
  // In a parent 200 wide with anchors 0 to 1, a size of 150 is stored as -50.
  a_.sizeDelta[i] = size - parentSize * (a_.anchorMax[i] - a_.anchorMin[i]);
  Place();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  DriveFromParentEdge(edge, inset, size);
  Place();
}

void RectTransform::DriveFromParentEdge(Edge edge, float inset, float size) {
  const int i = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
  const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  // Folding the move in keeps it for the other axis; forgetting it then stops the next placement
  // from adding it twice.
  a_.anchoredPosition += PendingMove();
  ForgetMove();
  a_.anchorMin[i] = a_.anchorMax[i] = fromEnd ? 1.0f : 0.0f;
  a_.sizeDelta[i] = size;
  // With inset 10, size 40 and pivot 0.5, Left gives 10 + 20 = 30 and Top gives -10 - 20 = -30.
  a_.anchoredPosition[i] = fromEnd ? -inset - size * (1.0f - a_.pivot[i]) : inset + size * a_.pivot[i];
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const Rect r = rect();
  // The rect follows the fields but the matrix follows the Transform, so after DriveFromParentEdge
  // the element must be placed before its corners agree with both.
  const Matrix4x4 m = transform()->localToWorldMatrix();
  return {m.MultiplyPoint3x4({r.x, r.y, 0}), m.MultiplyPoint3x4({r.x, r.yMax(), 0}),
          m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMax(), r.y, 0})};
}

}  // namespace Engine::UI
