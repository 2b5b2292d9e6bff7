#pragma once
// Animation: controllers (state machines of timed states, blend trees and
// transitions on parameters), the animators that play them and send their
// events, and two-bone IK data for the renderer.
#include "platform/animation/animation_events.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/two_bone_ik.h"

namespace Engine {

// The animation types content may name.
void RegisterAnimationTypes();

}  // namespace Engine
