#pragma once
// Automatic layout: rows and columns of children, sized from what each child
// asks for. Applied when the canvas lays out (Canvas::Layout): the sizes are
// gathered from the innermost groups outwards, then the children are placed
// from the outermost groups inwards, first along x, then along y.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/ui/rect_transform.h"

#include <vector>

namespace Engine::UI {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
  template <class V>
  void Reflect(V& v) {
    v("left", left);
    v("right", right);
    v("top", top);
    v("bottom", bottom);
  }
};

// What an element asks of a layout along one axis.
struct LayoutSizes {
  float min = 0;
  float preferred = 0;  // never below min
  float flexible = 0;   // share of the space left over once all have their preferred size
};

// Overrides of the sizes an element asks for; a negative value means "not set".
class LayoutElement : public Behaviour {
  TW_REFLECT(LayoutElement, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("ignoreLayout", ignoreLayout);
    v("minWidth", minWidth);
    v("minHeight", minHeight);
    v("preferredWidth", preferredWidth);
    v("preferredHeight", preferredHeight);
    v("flexibleWidth", flexibleWidth);
    v("flexibleHeight", flexibleHeight);
  }

  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

// The sizes an element asks for along an axis: its layout element's
// overrides, else its own layout group's totals or its graphic's size.
LayoutSizes LayoutSizesOf(const RectTransform& element, Axis axis);

// Lays out every active layout group under `root` (see the file comment).
void ApplyLayout(Transform* root);

class LayoutGroup : public Behaviour {
  TW_REFLECT(LayoutGroup, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("padding", padding);
    v("childAlignment", childAlignment);
  }

  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // The sizes of the whole group along an axis, from the last layout pass.
  const LayoutSizes& totals(Axis axis) const { return totals_[int(axis)]; }

 protected:
  friend void ApplyLayout(Transform* root);
  // Gathers the children's sizes and the group's totals along an axis; the
  // groups inside this one have gathered theirs already.
  virtual void CalculateAlong(Axis axis) = 0;
  // Places the children inside this group's rect along the axis last gathered.
  virtual void SetChildrenAlong(Axis axis) = 0;

  // Calls `f` with each active child with a rect that takes part in the
  // layout, in order; lists nothing, as layout runs every frame.
  template <class F>
  void ForEachLayoutChild(F&& f) const;
  // The inset from the group's start edge that aligns `used` (padding
  // excluded) inside `size` as asked.
  float StartOffset(Axis axis, float used, float size) const;
  float AlignmentAlong(Axis axis) const;
  float RectSize(Axis axis) const;

  LayoutSizes totals_[2];
};

// A row or column of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  TW_REFLECT(HorizontalOrVerticalLayoutGroup, Engine::UI::LayoutGroup)
 public:
  template <class V>
  void Reflect(V& v) {
    LayoutGroup::Reflect(v);
    v("spacing", spacing);
    v("childControlWidth", childControlWidth);
    v("childControlHeight", childControlHeight);
    v("childForceExpandWidth", childForceExpandWidth);
    v("childForceExpandHeight", childForceExpandHeight);
  }

  float spacing = 0;
  // Whether the group sets its children's sizes, or only their positions.
  bool childControlWidth = true;
  bool childControlHeight = true;
  // Whether children share the space left over even with no flexible size.
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

 protected:
  virtual bool isVertical() const = 0;
  void CalculateAlong(Axis axis) override;
  void SetChildrenAlong(Axis axis) override;

 private:
  struct Cell {
    RectTransform* child;
    LayoutSizes sizes;
  };
  LayoutSizes ChildSizes(const RectTransform& child, Axis axis) const;
  // The axis the children run along.
  bool isMain(Axis axis) const { return (axis == Axis::Vertical) == isVertical(); }
  bool controls(Axis axis) const { return axis == Axis::Horizontal ? childControlWidth : childControlHeight; }
  bool expands(Axis axis) const { return axis == Axis::Horizontal ? childForceExpandWidth : childForceExpandHeight; }

  std::vector<Cell> cells_;  // as gathered by the last CalculateAlong
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  TW_REFLECT(HorizontalLayoutGroup, Engine::UI::HorizontalOrVerticalLayoutGroup)
 public:
  template <class V>
  void Reflect(V& v) {
    HorizontalOrVerticalLayoutGroup::Reflect(v);
  }

 protected:
  bool isVertical() const override { return false; }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  TW_REFLECT(VerticalLayoutGroup, Engine::UI::HorizontalOrVerticalLayoutGroup)
 public:
  template <class V>
  void Reflect(V& v) {
    HorizontalOrVerticalLayoutGroup::Reflect(v);
  }

 protected:
  bool isVertical() const override { return true; }
};

}  // namespace Engine::UI
