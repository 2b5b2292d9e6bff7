#pragma once
// The interface toolkit: canvases of elements with images, text, buttons,
// toggles and layout groups, and the pointer events that reach them.
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace Engine {

// The interface types content may name.
void RegisterUiTypes();
// Adds the frame hooks: after the host's input, deliver the pointer events
// (laying out first while a touch is on); after LateUpdate, lay out every
// canvas for drawing. Installing twice is harmless.
void InstallUi();

}  // namespace Engine
