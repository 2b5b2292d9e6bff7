#pragma once
// Physics on Bullet: bodies, colliders, queries, contacts, joints, wheels and
// the 2D spinner body. The world steps once per engine fixed step and then
// tells behaviours of their contacts.
#include "platform/engine/content.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/joints.h"
#include "platform/physics/queries.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/wheel_collider.h"

#include <array>
#include <cstdint>

namespace Engine {

// Which layers collide. In content, each listed layer names the layers it
// collides with: {"Player": ["Default", "Ground"], ...}. A pair collides
// unless one of the two leaves the other out; an unlisted layer collides with
// every layer.
struct LayerCollisionMatrix {
  std::array<uint32_t, 32> rows;  // bit b of rows[a]: layers a and b collide
  LayerCollisionMatrix() { rows.fill(0xFFFFFFFFu); }
  bool Collide(int a, int b) const { return (rows[size_t(a)] >> b) & 1u; }
  void Set(int a, int b, bool collide);
};

template <>
struct FieldTraits<LayerCollisionMatrix> {
  static void Load(const Json& j, LayerCollisionMatrix& v, LoadContext& ctx);
};

class PhysicsSettings : public Asset {
  TW_REFLECT(PhysicsSettings, Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    v("Gravity", Gravity);
    v("DefaultContactOffset", DefaultContactOffset);
    v("LayerCollisionMatrix", LayerCollisionMatrix);
  }
  Vector3 Gravity{0.0f, -9.81f, 0.0f};
  float DefaultContactOffset = 0.01f;
  Engine::LayerCollisionMatrix LayerCollisionMatrix;
};

// The physics types content may name.
void RegisterPhysicsTypes();
// Steps the physics world in each engine fixed step. Installing twice is harmless.
void InstallPhysics();
// Applies "Resources/Engine/PhysicsSettings" of the content folder; false with
// `errors` filled when it cannot be loaded (the current settings stay).
bool LoadPhysicsSettings(ContentErrors& errors);
void ApplyPhysicsSettings(const PhysicsSettings& settings);

}  // namespace Engine
