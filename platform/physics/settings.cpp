/*
 * Brings physics settings into the world and registers the physics types with the content system.
 * Settings loaded from content go through ApplyPhysicsSettings, while the Physics calls read and
 * change the same PhysicsWorld at run time. InstallPhysics ties that world's Step to the
 * fixed-step phase of the frame.
 */
#include "platform/engine/layers.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/physics/world_internal.h"

#include <nlohmann/json.hpp>

namespace Engine {

// Keeps the matrix symmetric: Set(3, 5, true) sets bit 5 in row 3 and bit 3 in row 5. Both layers
// must be 0 to 31, which callers check.
void LayerCollisionMatrix::Set(int a, int b, bool collide) {
  auto set = [collide](uint32_t& row, int bit) { row = collide ? row | (1u << bit) : row & ~(1u << bit); };
  set(rows[size_t(a)], b);
  set(rows[size_t(b)], a);
}

// Builds a fresh matrix and assigns it at the end. A named row is replaced whole, so an empty list
// clears it, while rows not named keep their defaults. Unknown layer names are reported and
// skipped.
void FieldTraits<LayerCollisionMatrix>::Load(const Json& j, LayerCollisionMatrix& v, LoadContext& ctx) {
  if (!Detail::IsObject(j, ctx)) return;
  auto layerOf = [&ctx](const std::string& name) {
    int layer = Layers::NameToLayer(name);
    if (layer < 0) ctx.Error("a layer named in Resources/Engine/TagsAndLayers, not \"" + name + "\"");
    return layer;
  };
  LayerCollisionMatrix m;
  for (const std::string& key : Detail::ObjectKeys(j)) {
    ctx.Push(key);
    int row = layerOf(key);
    const Json& list = *Detail::ObjectFind(j, key);
    if (row >= 0 && Detail::IsArray(list, ctx)) {
      uint32_t bits = 0;
      for (size_t i = 0; i < list.size(); ++i) {
        ctx.Push(i);
        std::string name;
        if (Detail::LoadString(list[i], name, ctx))
          if (int layer = layerOf(name); layer >= 0) bits |= 1u << layer;
        ctx.Pop();
      }
      m.rows[size_t(row)] = bits;
    }
    ctx.Pop();
  }
  v = m;
}

void RegisterPhysicsTypes() {
  Types::Register<PhysicsSettings>();
  Types::Register<Rigidbody>();
  Types::Register<BoxCollider>();
  Types::Register<SphereCollider>();
  Types::Register<CapsuleCollider>();
  Types::Register<MeshCollider>();
  Types::Register<CharacterJoint>();
  Types::Register<FixedJoint>();
  Types::Register<WheelCollider>();
  Types::Register<Rigidbody2D>();
}

void InstallPhysics() {
  static bool installed = false;
  // A second hook would step the world twice per fixed step.
  if (installed) return;
  installed = true;
  World::Get().AddHook(FramePhase::FixedStep, [] { PhysicsWorld::Get().Step(Time::fixedDeltaTime); });
}

bool LoadPhysicsSettings(ContentErrors& errors) {
  constexpr const char* kPath = "Resources/Engine/PhysicsSettings";
  Object* loaded = Content::Load(kPath, errors);
  auto* settings = dynamic_cast<PhysicsSettings*>(loaded);
  if (!settings) {
    // A null result adds no line here; only an object of the wrong type does. In both cases
    // nothing is applied.
    if (loaded) errors.lines.push_back(std::string(kPath).append(".json: $.type: expected \"PhysicsSettings\""));
    return false;
  }
  ApplyPhysicsSettings(*settings);
  return true;
}

void ApplyPhysicsSettings(const PhysicsSettings& settings) {
  PhysicsWorld& world = PhysicsWorld::Get();
  world.SetGravity(settings.Gravity);
  world.contactOffset = std::max(0.0f, settings.DefaultContactOffset);
  world.SetMatrix(settings.LayerCollisionMatrix);
}

// --- Physics settings --------------------------------------------------------------

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(Vector3 gravity) { PhysicsWorld::Get().SetGravity(gravity); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Get().queriesHitTriggers = hit; }
float Physics::defaultContactOffset() { return PhysicsWorld::Get().contactOffset; }
void Physics::SetDefaultContactOffset(float offset) { PhysicsWorld::Get().contactOffset = std::max(0.0f, offset); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // The cast folds both bounds into one test, as -1 becomes a huge unsigned number.
  if (unsigned(layer1) >= 32 || unsigned(layer2) >= 32) return;
  // Edits a copy and hands it back through SetMatrix, so the world is told of the change.
  LayerCollisionMatrix m = PhysicsWorld::Get().matrix();
  m.Set(layer1, layer2, !ignore);
  PhysicsWorld::Get().SetMatrix(m);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  // Layers out of range count as not ignored.
  if (unsigned(layer1) >= 32 || unsigned(layer2) >= 32) return false;
  return !PhysicsWorld::Get().matrix().Collide(layer1, layer2);
}

}  // namespace Engine
