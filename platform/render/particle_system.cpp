/*
 * Simulates particles on the CPU and works out the box around them. Each Update passes the frame's
 * time to Simulate, which ages the live particles, emits for the part of the cycle the step
 * covers, and then checks whether the system is spent. playing_ outlasts emitting_: after emission
 * ends it stays set until FinishIfSpent finds no particles left, or OnDisable resets everything.
 * Play, Stop and Clear go through ForEach, to reach one system or all those below it.
 */
#include "platform/render/particle_system.h"

#include "platform/engine/random.h"
#include "platform/engine/scratch.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

// Equal ends skip the generator, so a constant does not advance the random sequence.
float FloatRange::Sample() const { return min == max ? min : Random::Looks::Range(min, max); }

void FieldTraits<FloatRange>::Load(const Json& j, FloatRange& v, LoadContext& ctx) {
  if (j.is_number()) {
    float x = 0.0f;
    FieldTraits<float>::Load(j, x, ctx);
    // A single number becomes a range with equal ends, which Sample returns as it is.
    v = {x, x};
    return;
  }
  float f[2];
  size_t n = 0;
  if (Detail::LoadFloats(j, f, 2, 2, n, ctx, "a number or [min, max]")) v = {f[0], f[1]};
}

// --- playback ----------------------------------------------------------------------

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  // Gathered before the first call, because f may raise stopped, whose listeners run while the
  // list is walked.
  Scratch<ParticleSystem*> systems;
  gameObject()->GetComponentsInChildren<ParticleSystem>(true, *systems);
  for (ParticleSystem* s : *systems) f(*s);
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& s) {
    if (s.isEmitting()) return;
    s.playing_ = s.emitting_ = true;
    // Particles left from an earlier run stay alive; only the clock and the emission debt start
    // again.
    s.time_ = 0.0f;
    s.emitDebt_ = 0.0f;
    // Room for the largest count up front, so a playing system does not
    // allocate; a mistyped huge limit in content must not take the memory.
    constexpr int kMostReserved = 1 << 14;
    s.particles_.reserve(size_t(std::clamp(s.maxParticles, 0, kMostReserved)));
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForEach(withChildren, [behavior](ParticleSystem& s) {
    s.emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) s.particles_.clear();
    // With no particles left the system finishes here, without waiting for the next Simulate.
    s.FinishIfSpent();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& s) {
    s.particles_.clear();
    s.FinishIfSpent();
  });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (!withChildren) return playing_ || !particles_.empty();
  for (const ParticleSystem* s : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
    if (s->IsAlive(false)) return true;
  return false;
}

// Does nothing unless the system is playing, has ceased to emit and is empty, so repeated calls
// raise stopped once. The state is reset before the event so that a listener can call Play, which
// then also cancels the stop action.
void ParticleSystem::FinishIfSpent() {
  if (!playing_ || emitting_ || !particles_.empty()) return;
  playing_ = false;
  time_ = 0.0f;
  stopped.Invoke();
  // A listener may have played the system again.
  if (playing_) return;
  if (stopAction == ParticleStopAction::Disable)
    gameObject()->SetActive(false);
  else if (stopAction == ParticleStopAction::Destroy)
    Destroy(gameObject());
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
  // Switched off (by a pool, say): start afresh next time, without an event.
  particles_.clear();
  playing_ = emitting_ = false;
  time_ = 0.0f;
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

// --- simulation --------------------------------------------------------------------

float ParticleSystem::cycleLength() const {
  // A zero duration would loop forever within one step.
  constexpr float kShortest = 0.01f;
  return std::max(duration, kShortest);
}

void ParticleSystem::Simulate(float deltaTime) {
  if (deltaTime <= 0.0f) return;
  // Ageing comes before emission, so particles born in this step start at age 0 and first move in
  // the next one.
  Age(deltaTime);
  const float cycle = cycleLength();
  // With a cycle of 5, a step of 23 shrinks to 5 + 3 = 8: the cycle ends at the same point, after
  // far less emission.
  float remaining = deltaTime;
  // A frame longer than whole cycles (the app came back from the background)
  // skips them rather than replaying each one.
  if (looping && remaining > 2.0f * cycle) remaining = cycle + std::fmod(remaining, cycle);
  // Each pass covers the time up to the end of the cycle or of the step. At time 4.9 of a 5 second
  // loop, a 0.3 step emits for 4.9 to 5 and then for 0 to 0.2.
  while (emitting_ && remaining > 0.0f) {
    const float left = cycle - time_;
    if (remaining < left) {
      EmitDuring(time_, time_ + remaining);
      time_ += remaining;
      break;
    }
    EmitDuring(time_, cycle);
    remaining -= left;
    if (looping) {
      time_ = 0.0f;
    } else {
      time_ = cycle;
      emitting_ = false;
    }
  }
  FinishIfSpent();
}

void ParticleSystem::EmitDuring(float from, float to) {
  if (to <= from) return;  // the duration was shortened under a running cycle
  int count = 0;
  // The interval includes its start but not its end, so a burst on the boundary between two steps
  // fires once, in the later one.
  for (const ParticleBurst& b : bursts)
    if (b.time >= from && b.time < to) count += std::max(b.count, 0);
  // At rate 10 a 0.016 second step owes 0.16 of a particle; the seventh brings the debt to 1.12,
  // which emits one and carries 0.12 over.
  emitDebt_ += std::max(rateOverTime, 0.0f) * (to - from);
  const float whole = std::floor(emitDebt_);
  emitDebt_ -= whole;
  Emit(count + int(whole));
}

void ParticleSystem::Emit(int count) {
  // Particles beyond the limit are dropped, not owed to a later step.
  for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  Vector3 position, direction;
  if (shape == ParticleShape::Sphere) {
    position = Random::Looks::InsideUnitSphere() * shapeRadius;
    // A point almost at the centre has no usable direction, so a random one takes its place.
    direction = position.sqrMagnitude() > 1e-8f ? position.normalized() : Random::Looks::OnUnitSphere();
  } else {
    const Vector2 onDisc = Random::Looks::InsideUnitCircle();
    // Direction follows the place on the disc: the centre flies straight ahead, the rim at the
    // full shapeAngle.
    const float spread = std::sin(shapeAngle * Mathf::Deg2Rad);
    position = Vector3(onDisc.x, onDisc.y, 0.0f) * shapeRadius;
    direction = Vector3(onDisc.x * spread, onDisc.y * spread, std::cos(shapeAngle * Mathf::Deg2Rad)).normalized();
  }
  Particle p;
  const float speed = startSpeed.Sample();
  // World particles take the object's transform once, at birth, and do not follow it afterwards.
  if (simulationSpace == ParticleSimulationSpace::World) {
    position = transform()->TransformPoint(position);
    direction = transform()->TransformDirection(direction);
  }
  p.position = position;
  p.velocity = direction * speed;
  p.lifetime = startLifetime.Sample();
  p.startSize = p.size = startSize.Sample();
  p.startColor = p.color = startColor;
  particles_.push_back(p);
}

void ParticleSystem::Age(float deltaTime) {
  // An idle system (most of them, most of the time) need not learn where it is.
  if (particles_.empty()) return;
  Vector3 gravity = Vector3::down() * (kGravity * gravityModifier);
  // Velocities are in the simulation space, so world down must be turned into local space before
  // it is added.
  if (simulationSpace == ParticleSimulationSpace::Local) gravity = transform()->InverseTransformDirection(gravity);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += deltaTime;
    if (p.age >= p.lifetime) {
      // Order does not matter to drawing; swapping keeps removal cheap.
      p = particles_.back();
      particles_.pop_back();
      // i stays put, since this slot now holds the former last particle, which has yet to be aged.
      continue;
    }
    p.velocity += gravity * deltaTime;
    p.position += p.velocity * deltaTime;
    // Survivors have a lifetime above their age, so this stays below 1 and never divides by zero.
    // Halfway, a start size of 2 with endSize 0.5 gives 2 * 0.75 = 1.5.
    const float t = p.age / p.lifetime;
    p.size = p.startSize * Mathf::Lerp(1.0f, endSize, t);
    p.color = p.startColor * Color::Lerp(Color::white(), endColor, t);
    ++i;
  }
}

// --- ParticleSystemRenderer ------------------------------------------------------------

Bounds ParticleSystemRenderer::bounds() const {
  const ParticleSystem* s = system();
  if (!s || s->particles().empty()) return {transform()->position(), Vector3::zero()};
  Vector3 lo = s->particles()[0].position, hi = lo;
  for (const Particle& p : s->particles()) {
    // Pads each centre by half the particle's size, so the box covers more than the centres.
    const Vector3 half = Vector3::one() * (p.size * 0.5f);
    lo = Vector3::Min(lo, p.position - half);
    hi = Vector3::Max(hi, p.position + half);
  }
  const Bounds box{(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  // World particles already have world positions; transforming them again would misplace the box.
  if (s->simulationSpace == ParticleSimulationSpace::World) return box;
  return TransformBounds(transform()->localToWorldMatrix(), box);
}

bool ParticleSystemRenderer::HasGeometry() const {
  const ParticleSystem* s = system();
  return s && s->particleCount() > 0;
}

}  // namespace Engine
