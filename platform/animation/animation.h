#pragma once
// Animation: controllers (state machines of timed states, blend trees and
// transitions on parameters), the animators that play them and send their
// events, and two-bone IK data for the renderer.
#include "animation/animation_events.h"
#include "animation/animator.h"
#include "animation/animator_controller.h"
#include "animation/two_bone_ik.h"

namespace Engine {

// The animation types content may name.
void RegisterAnimationTypes();

}  // namespace Engine
