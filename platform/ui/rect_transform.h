#pragma once
// The rectangle of an interface element, placed inside its parent element's
// rectangle by anchors, a pivot, a size and a position.
//
// Coordinates are canvas units; y points up. An element's own rectangle is
// expressed around its pivot (the origin of its Transform), so a 100x40
// element with pivot (0.5, 0.5) has rect() == (-50, -20, 100, 40).
//
// The element's Transform stays the engine's: parenting, object paths,
// activation, rotation and scale are all the Transform's. Its local position
// is written from the placement here, so a script moves an element through
// its anchored position. A script that moves the Transform directly instead
// (a marker set to a screen point) is honoured too: the move is folded into
// the anchored position when the element is next placed. The Transform's
// position before the first placement is not the element's, so a copy or a
// loaded element starts from its fields alone.
#include "platform/engine/enum.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

#include <array>

namespace Engine::UI {

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class Edge { Left, Right, Bottom, Top };

// Where content sits inside a rectangle: text in its box, children in a layout group.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
TW_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
        LowerCenter, LowerRight)
// The anchor as a fraction of the free space: x 0 left .. 1 right, y 0 bottom .. 1 top.
Vector2 AlignmentOf(TextAnchor anchor);

// The designer's placement of a rectangle relative to its parent's.
struct Anchoring {
  Vector2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rect
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 anchoredPosition;       // pivot relative to the anchor reference point
  Vector2 sizeDelta{100, 100};    // size beyond the distance between the anchors
  Vector2 pivot{0.5f, 0.5f};      // fractions of the own rect
};

// The child's rectangle in the coordinates of the parent's rectangle.
Rect PlaceInParent(const Rect& parent, const Anchoring& a);

class RectTransform final : public Component {
  TW_REFLECT(RectTransform, Engine::Component)
 public:
  template <class V>
  void Reflect(V& v) {
    Component::Reflect(v);
    v("anchorMin", a_.anchorMin);
    v("anchorMax", a_.anchorMax);
    v("anchoredPosition", a_.anchoredPosition);
    v("sizeDelta", a_.sizeDelta);
    v("pivot", a_.pivot);
  }

  const Anchoring& anchoring() const { return a_; }
  Vector2 anchorMin() const { return a_.anchorMin; }
  Vector2 anchorMax() const { return a_.anchorMax; }
  Vector2 pivot() const { return a_.pivot; }
  Vector2 sizeDelta() const { return a_.sizeDelta; }
  // Includes a move of the Transform that has not been placed yet.
  Vector2 anchoredPosition() const;
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetAnchoring(const Anchoring& a);

  // The lower-left corner relative to the lower-left anchor, and the
  // upper-right corner relative to the upper-right anchor.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // The rectangle in the element's own coordinates (origin at the pivot).
  Rect rect() const;
  // The parent's rectangle in the parent's coordinates; a zero rectangle at
  // the origin when the parent is not an element.
  Rect parentRect() const;
  RectTransform* parentElement() const;

  // Lower-left, upper-left, upper-right, lower-right, in world space.
  std::array<Vector3, 4> GetWorldCorners() const;

  // Changes the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the rectangle to one edge of the parent, `inset` in from it,
  // with `size` along that edge's axis.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // The same without placing the Transform yet: for layouts, which place
  // the whole hierarchy once they are done.
  void DriveFromParentEdge(Edge edge, float inset, float size);

  // Writes the Transform's local position from the placement. Elements whose
  // parent is not an element (canvas roots) are placed by their owner.
  void Place();
  // The same for a parent rect the caller already knows (a walk down the
  // hierarchy passes it along), and the own rect inside such a parent.
  void PlaceIn(const Rect& parentRect);
  Rect RectIn(const Rect& parentRect) const;

 private:
  // Takes the Transform's current position as the placed one, so a move of
  // it is not folded in: the anchored position just set wins.
  void ForgetMove();
  Vector2 PendingMove() const;

  Anchoring a_;
  Vector3 written_;      // the local position Place last wrote
  bool placed_ = false;  // until the first Place, the Transform's position is not ours
};

}  // namespace Engine::UI
