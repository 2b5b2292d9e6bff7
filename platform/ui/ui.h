#pragma once
// The interface toolkit: canvases of elements with images, text, buttons,
// toggles and layout groups, and the pointer events that reach them.
#include "ui/canvas.h"
#include "ui/canvas_group.h"
#include "ui/draw_list.h"
#include "ui/event_system.h"
#include "ui/graphic.h"
#include "ui/layout.h"
#include "ui/pointer.h"
#include "ui/rect_transform.h"
#include "ui/selectable.h"

namespace Engine {

// The interface types content may name.
void RegisterUiTypes();
// Adds the frame hooks: after the host's input, deliver the pointer events
// (laying out first while a touch is on); after LateUpdate, lay out every
// canvas for drawing. Installing twice is harmless.
void InstallUi();

}  // namespace Engine
