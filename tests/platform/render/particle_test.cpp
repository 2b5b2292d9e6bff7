/*
 * Runs particle systems frame by frame and checks when they emit, when they stop and what their
 * particles look like on the way. Most tests start from MakeBurst, change settings and then call
 * Frame; the burst comes out in the first frame after Play, so settings made before that frame
 * still shape it. Where the first Play must not count, a test stops and clears the system, sets it
 * up and plays it again. Stops are counted through the stopped event.
 */
#include "tests/platform/render/render_fixture.h"

#include <cmath>
#include <vector>

namespace RenderTestSupport {
namespace {

class ParticleTest : public RenderTest {
 protected:
  // A one-shot effect: a burst at the start and nothing after, like a hit spark.
  ParticleSystem* MakeBurst(int count, float lifetime, const char* name = "Sparks") {
    GameObject* go = World::Get().CreateObject(name);
    auto* ps = go->AddComponent<ParticleSystem>();
    // A new component plays on awake by default. Turning this off matters when the object is
    // activated again later, which is why the pooled test turns it back on.
    ps->playOnAwake = false;
    ps->looping = false;
    // Shorter than the lifetimes the tests pass in, so the last particle and not the duration
    // decides when the effect ends.
    ps->duration = 0.1f;
    ps->rateOverTime = 0;
    ps->bursts = {{0.0f, count}};
    // Equal ends of the range give the particles one lifetime, so a whole burst dies together.
    ps->startLifetime = {lifetime, lifetime};
    ps->Play();
    return ps;
  }
  // The counter is held by reference and must outlive the last stop it is meant to count.
  static void CountStops(ParticleSystem* ps, int& counter) {
    ps->stopped += [&counter] { ++counter; };
  }
};

TEST_F(ParticleTest, ABurstPlaysUntilItsLastParticleDiesThenStopsOnce) {
  struct Case {
    const char* name;
    bool unscaled;
    float timeScale;
  };
  const Case cases[] = {
      {"scaled time", false, 1.0f},
      {"unscaled time", true, 1.0f},
      {"unscaled time while the game is paused", true, 0.0f},
      {"scaled time at half speed", false, 0.5f},
  };
  constexpr int kCount = 12;
  constexpr float kLifetime = 0.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::Get().Reset();
    ParticleSystem* ps = MakeBurst(kCount, kLifetime);
    ps->useUnscaledTime = c.unscaled;
    Time::timeScale = c.timeScale;
    int stops = 0;
    CountStops(ps, stops);

    Frame();
    EXPECT_EQ(kCount, ps->particleCount());
    // The clock the system runs on, from the frame that emitted the burst.
    const float rate = c.unscaled ? 1.0f : c.timeScale;
    float elapsed = 0.0f;
    // The limit of four lifetimes, 2 s on the system's clock, ends the loop if the effect fails to
    // stop.
    while (ps->isPlaying() && elapsed < kLifetime * 4) {
      EXPECT_EQ(0, stops);
      EXPECT_EQ(kCount, ps->particleCount());
      Frame();
      // Counts time on the system's own clock. At half speed a frame adds 1/120 s, so a 0.5 s
      // lifetime takes about 60 frames instead of 30.
      elapsed += kFrame * rate;
    }
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(0, ps->particleCount());
    EXPECT_GE(elapsed, kLifetime - 1e-4f);
    EXPECT_LE(elapsed, kLifetime + 2 * kFrame);
    // Half a second more, in which a second stop would show.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(1, stops);
  }
}

TEST_F(ParticleTest, OnScaledTimeAPausedGameHoldsTheEffect) {
  ParticleSystem* ps = MakeBurst(5, 0.2f);
  Frame();
  Time::timeScale = 0.0f;
  // Two real seconds, ten times the particles' lifetime.
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(5, ps->particleCount());
  EXPECT_TRUE(ps->IsAlive());
}

TEST_F(ParticleTest, ALoopingSystemEmitsAtItsRateUntilStoppedThenPlaysOut) {
  GameObject* go = World::Get().CreateObject("Smoke");
  auto* ps = go->AddComponent<ParticleSystem>();  // plays on awake
  ps->duration = 1.0f;
  ps->rateOverTime = 30;
  ps->startLifetime = {0.5f, 0.5f};
  ps->bursts = {{0.25f, 4}};
  int stops = 0;
  CountStops(ps, stops);
  ASSERT_TRUE(ps->isPlaying());

  // Over 3 s: half a second of particles alive at a time, bursts once a cycle.
  for (int i = 0; i < 180; ++i) Frame();
  EXPECT_TRUE(ps->isEmitting());
  // 30 a second living half a second make 15. The last burst came at 2.25 s and was gone by 2.75
  // s, so it adds nothing at 3 s.
  EXPECT_NEAR(15, ps->particleCount(), 1);
  EXPECT_EQ(0, stops);

  // A plain Stop ends emission only; the system counts as playing until its last particle dies,
  // 0.5 s or about 30 frames later.
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  int frames = 0;
  while (ps->isPlaying() && frames < 120) {
    Frame();
    ++frames;
  }
  EXPECT_LE(frames, 31);
  EXPECT_EQ(1, stops);

  ps->Play();
  for (int i = 0; i < 10; ++i) Frame();
  // Ten frames at 30 a second give 5. The burst at 0.25 s is not due yet, so this also shows that
  // Play begins the cycle from zero.
  EXPECT_NEAR(5, ps->particleCount(), 1);
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(0, ps->particleCount());
  EXPECT_EQ(2, stops);
}

TEST_F(ParticleTest, TheSameSeedReplaysTheSameParticles) {
  auto positionsAfterAWhile = [&](uint64_t seed) {
    World::Get().Reset();
    // Seeded after the reset and before the burst is emitted, so the particles draw from the start
    // of the sequence.
    Random::InitState(seed);
    ParticleSystem* ps = MakeBurst(8, 2.0f);
    ps->shape = ParticleShape::Sphere;
    ps->startSpeed = {1, 4};
    for (int i = 0; i < 10; ++i) Frame();
    std::vector<Vector3> out;
    for (const Particle& p : ps->particles()) out.push_back(p.position);
    return out;
  };
  const auto first = positionsAfterAWhile(42);
  ASSERT_EQ(8u, first.size());
  const auto again = positionsAfterAWhile(42);
  const auto other = positionsAfterAWhile(43);
  // Zero tolerance: a replay has to match exactly.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(Near(first[i], again[i], 0.0f));
  EXPECT_FALSE(Near(first[0], other[0], 1e-3f));
}

TEST_F(ParticleTest, ParticlesFallAgeAndStayWithinTheirLimit) {
  ParticleSystem* ps = MakeBurst(50, 10.0f);
  // MakeBurst has already called Play; clearing makes the next Play start with the settings below.
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  ps->maxParticles = 10;
  // With no speed and no radius the particles start at rest at the emitter, and gravity alone
  // moves them.
  ps->startSpeed = {0, 0};
  ps->shapeRadius = 0;
  ps->gravityModifier = 1;
  ps->startSize = {2, 2};
  ps->endSize = 0;
  ps->startColor = Color(1, 0.5f, 0, 1);
  ps->endColor = Color(1, 1, 1, 0);
  ps->Play();
  Frame();
  ASSERT_EQ(10, ps->particleCount());
  for (int i = 0; i < 60; ++i) Frame();  // one second

  const Particle& p = ps->particles()[0];
  const float t = p.age;
  EXPECT_NEAR(1.0f, t, 1e-3f);
  // The position is added up frame by frame, so it gets a wider tolerance against the exact
  // formula than the velocity does.
  EXPECT_NEAR(-0.5f * ParticleSystem::kGravity * t * t, p.position.y, 0.1f);
  EXPECT_NEAR(-ParticleSystem::kGravity * t, p.velocity.y, 1e-3f);
  EXPECT_NEAR(2.0f * (1 - t / 10), p.size, 1e-4f);
  EXPECT_NEAR(0.9f, p.color.a, 1e-4f);
  // The end colour works as a factor on the start colour, not as a target: green stays 0.5 * 1,
  // where a blend towards 1 would have reached 0.55 by now.
  EXPECT_NEAR(0.5f, p.color.g, 1e-4f);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayBehindWhenTheEmitterMoves) {
  for (ParticleSimulationSpace space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
    SCOPED_TRACE(EnumName(space));
    World::Get().Reset();
    ParticleSystem* ps = MakeBurst(1, 5.0f);
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    ps->simulationSpace = space;
    ps->startSpeed = {0, 0};
    ps->shapeRadius = 0;
    ps->startSize = {1, 1};
    ps->gameObject()->AddComponent<ParticleSystemRenderer>();
    ps->Play();
    Frame();
    // Moved after the particle is out, so the two simulation spaces give different places for it.
    ps->transform()->SetPosition({10, 0, 0});
    Frame();
    const auto* r = ps->GetComponent<ParticleSystemRenderer>();
    ASSERT_TRUE(r->HasGeometry());
    const Vector3 expected = space == ParticleSimulationSpace::World ? Vector3::zero() : Vector3(10, 0, 0);
    EXPECT_TRUE(Near(expected, r->bounds().center, 1e-5f));
    EXPECT_TRUE(Near({0.5f, 0.5f, 0.5f}, r->bounds().extents, 1e-5f));
  }
}

TEST_F(ParticleTest, APooledEffectSwitchesItselfOffAndReplaysWhenReused) {
  ParticleSystem* ps = MakeBurst(3, 0.2f, "Pooled");
  // Set after MakeBurst, so that activating the object again is enough to replay the effect.
  ps->playOnAwake = true;
  ps->stopAction = ParticleStopAction::Disable;
  int stops = 0;
  CountStops(ps, stops);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(ps->gameObject()->activeSelf());
  EXPECT_EQ(1, stops);

  ps->gameObject()->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  Frame();
  EXPECT_EQ(3, ps->particleCount());
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(ps->gameObject()->activeSelf());
  EXPECT_EQ(2, stops);
}

TEST_F(ParticleTest, AOneShotEffectCanRemoveItselfOnceSpent) {
  ParticleSystem* ps = MakeBurst(3, 0.2f, "Spark");
  ps->stopAction = ParticleStopAction::Destroy;
  const Ref<GameObject> spark(ps->gameObject());
  // Ten frames are 0.17 s, inside the 0.2 s lifetime; ten more make 0.33 s, past it. The Ref then
  // tests false because its object is gone.
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(spark);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_FALSE(spark);
}

TEST_F(ParticleTest, PlayAndStopReachChildSystemsWhenAsked) {
  ParticleSystem* parent = MakeBurst(2, 1.0f, "Explosion");
  parent->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  GameObject* child = World::Get().CreateObject("Debris", parent->transform());
  auto* debris = child->AddComponent<ParticleSystem>();
  ASSERT_TRUE(debris->isPlaying());  // it played on awake
  debris->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
  ASSERT_TRUE(debris->isStopped());

  // Passing false keeps the call to the parent; without an argument Play reaches the children too.
  parent->Play(false);
  EXPECT_TRUE(debris->isStopped());
  parent->Play();
  EXPECT_TRUE(debris->isEmitting());
  parent->Stop(false);
  EXPECT_TRUE(debris->isEmitting());
  parent->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(debris->isStopped());
  EXPECT_FALSE(parent->IsAlive());
}

}  // namespace
}  // namespace RenderTestSupport
