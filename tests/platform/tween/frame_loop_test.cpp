#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "tests/platform/tween/tween_fixture.h"

// Tweens driven by the engine's frames: scaled ones stop while the time scale
// is 0, independent ones keep going, fixed ones advance per physics step.
TEST_F(TweenTest, TheFrameLoopDrivesEachUpdateKind) {
  static bool installed = false;
  if (!installed) Tween::InstallInFrameLoop();
  installed = true;
  auto& world = Engine::World::Get();
  world.Reset();
  Value scaled, independent, fixed;
  scaled.To(1, 0.5f).SetEase(Tween::Ease::Linear);
  independent.To(1, 0.5f).SetEase(Tween::Ease::Linear).SetUpdate(Tween::UpdateType::Normal, true);
  fixed.To(1, 0.5f).SetEase(Tween::Ease::Linear).SetUpdate(Tween::UpdateType::Fixed);
  Engine::Time::timeScale = 0.0f;
  for (int i = 0; i < 30; ++i) world.RunFrame(1.0f / 60);
  EXPECT_EQ(scaled.v, 0.0f);
  EXPECT_EQ(fixed.v, 0.0f);
  EXPECT_FLOAT_EQ(independent.v, 1.0f);
  Engine::Time::timeScale = 1.0f;
  for (int i = 0; i < 15; ++i) world.RunFrame(1.0f / 60);
  EXPECT_NEAR(scaled.v, 0.5f, 1e-4f);
  EXPECT_NEAR(fixed.v, 0.48f, 1e-4f) << "12 fixed steps of 0.02 s in 0.25 s";
  world.Reset();
}
