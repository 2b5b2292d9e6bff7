#pragma once
// Particle systems: simple particles (position, velocity, age, size, colour)
// simulated here, without a GPU, so that game code can ask whether an effect
// is still going; the desktop renderer draws them as camera-facing quads.
//
// A system plays for `duration` seconds, emitting `rateOverTime` particles a
// second and its bursts, then starts again if looping. Once it no longer
// emits (the end of a one-shot duration, or Stop) it stays playing until its
// last particle has died; then it is stopped, raises `stopped` once, and
// applies its stop action. Randomness comes from the engine's seeded
// generator, so a seed replays the same particles.
//
//   {"type": "ParticleSystem", "fields": {"duration": 0.5, "looping": false,
//    "startLifetime": [0.4, 0.8], "startSpeed": 3, "startSize": [0.1, 0.2],
//    "rateOverTime": 0, "bursts": [{"time": 0, "count": 20}],
//    "gravityModifier": 1, "endColor": [1, 1, 1, 0], "stopAction": "Disable"}}
#include "platform/engine/enum.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/render/renderer.h"

#include <vector>

namespace Engine {

// A value drawn uniformly from [min, max] for each particle; content writes
// a number for a constant or [min, max].
struct FloatRange {
  float min = 0.0f, max = 0.0f;
  float Sample() const;
};
template <>
struct FieldTraits<FloatRange> {
  static void Load(const Json& j, FloatRange& v, LoadContext& ctx);
};

// The most particles content may ask of one system, alive or in one burst:
// each is simulated and drawn every frame.
constexpr int kMaxParticles = 10'000;

struct ParticleBurst {
  float time = 0.0f;  // seconds into the duration, below it
  int count = 0;
  template <class V>
  void Reflect(V& v) {
    v("time", time);
    v("count", count, FieldRange{0, kMaxParticles});
  }
};

enum class ParticleSimulationSpace { Local, World };
TW_ENUM(ParticleSimulationSpace, Local, World)
// Where new particles start and which way they fly: out of a sphere, or out
// of a disc along the object's forward, spreading by `shapeAngle`.
enum class ParticleShape { Sphere, Cone };
TW_ENUM(ParticleShape, Sphere, Cone)
// What a system does to its object once it has stopped by itself.
enum class ParticleStopAction { None, Disable, Destroy };
TW_ENUM(ParticleStopAction, None, Disable, Destroy)
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct Particle {
  Vector3 position;  // in the simulation space
  Vector3 velocity;
  float age = 0.0f;
  float lifetime = 0.0f;
  float startSize = 0.0f;
  float size = 0.0f;
  Color startColor;
  Color color;
};

class ParticleSystem : public Behaviour {
  TW_REFLECT(ParticleSystem, Engine::Behaviour)
 public:
  // Downward acceleration at gravityModifier 1, in units per second squared.
  static constexpr float kGravity = 9.81f;
  // Particles a second, at most (each frame's share still stops at maxParticles).
  static constexpr float kMaxRateOverTime = 100'000;

  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("duration", duration);
    v("looping", looping);
    v("playOnAwake", playOnAwake);
    v("useUnscaledTime", useUnscaledTime);
    v("simulationSpace", simulationSpace);
    v("maxParticles", maxParticles, FieldRange{0, kMaxParticles});
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("endSize", endSize);
    v("endColor", endColor);
    v("gravityModifier", gravityModifier);
    v("rateOverTime", rateOverTime, FieldRange{0, kMaxRateOverTime});
    v("bursts", bursts);
    v("shape", shape);
    v("shapeRadius", shapeRadius);
    v("shapeAngle", shapeAngle);
    v("stopAction", stopAction);
  }

  // Designer settings; changes apply to particles emitted from then on.
  float duration = 5.0f;
  bool looping = true;
  bool playOnAwake = true;  // plays whenever the component becomes enabled
  bool useUnscaledTime = false;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  int maxParticles = 1000;
  FloatRange startLifetime{5.0f, 5.0f};
  FloatRange startSpeed{5.0f, 5.0f};
  FloatRange startSize{1.0f, 1.0f};
  Color startColor = Color::white();
  float endSize = 1.0f;               // size multiplier at the end of a particle's life
  Color endColor = Color::white();    // colour multiplier at the end of a particle's life
  float gravityModifier = 0.0f;
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 1.0f;
  float shapeAngle = 25.0f;  // degrees between the forward and the cone's side
  ParticleStopAction stopAction = ParticleStopAction::None;

  // Raised once each time the system goes from playing to stopped.
  Event<> stopped;

  // Starts emitting from the beginning of the duration (a system that is
  // still emitting carries on). With children, every system below plays too.
  void Play(bool withChildren = true);
  // Stops emitting; the live particles play out unless cleared.
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  // Removes the live particles.
  void Clear(bool withChildren = true);
  // Emits particles now, whether or not the system plays.
  void Emit(int count);
  // Advances the simulation; the system's Update calls it with the frame's
  // scaled or unscaled time.
  void Simulate(float deltaTime);

  bool isPlaying() const { return playing_; }
  bool isStopped() const { return !playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  int particleCount() const { return int(particles_.size()); }
  // Seconds into the current cycle of the duration.
  float time() const { return time_; }
  // Playing or with live particles, this system or (with children) one below.
  bool IsAlive(bool withChildren = true) const;
  const std::vector<Particle>& particles() const { return particles_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  template <class F>
  void ForEach(bool withChildren, F&& f);
  float cycleLength() const;
  void EmitDuring(float from, float to);
  void Spawn();
  void Age(float deltaTime);
  void FinishIfSpent();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;  // fractional particles owed by the rate
};

// Draws the particles of the ParticleSystem on its object.
class ParticleSystemRenderer : public Renderer {
  TW_REFLECT(ParticleSystemRenderer, Engine::Renderer)
 public:
  template <class V>
  void Reflect(V& v) {
    Renderer::Reflect(v);
  }
  const ParticleSystem* system() const { return GetComponent<ParticleSystem>(); }
  Bounds bounds() const override;
  bool HasGeometry() const override;
};

}  // namespace Engine
