/*
 * Registers the animation types one by one, so a further type needs its own line.
 */
#include "platform/animation/animation.h"

namespace Engine {

void RegisterAnimationTypes() {
  Types::Register<AnimationLibrary>();
  Types::Register<AnimatorController>();
  Types::Register<Animator>();
  Types::Register<TwoBoneIKConstraint>();
  Types::Register<RigBuilder>();
}

}  // namespace Engine
