#pragma once
// Spawn points that pick a random place each time they are asked: along a
// segment or inside a box, both set on the object's own axes so designers
// place and turn them like any other object. The draws use the game's
// seeded generator.
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"

namespace Tarnwick {

// A segment along the object's local x axis, `_size` long and centred on the object.
class LineRandomPoint : public Engine::Behaviour {
  TW_REFLECT(LineRandomPoint, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_size", _size);
  }

  // A world point of the segment; both ends can come out.
  Engine::Vector3 RandomPoint() const;
  // The segment's ends in world space.
  Engine::Vector3 FirstPoint() const;
  Engine::Vector3 SecondPoint() const;

 private:
  float _size = 1;
};

// A box centred on the object, `_size` wide along its local axes.
class BoxRandomPoint : public Engine::Behaviour {
  TW_REFLECT(BoxRandomPoint, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("_size", _size);
  }

  // A world point inside the box, faces included.
  Engine::Vector3 RandomPoint() const;

 private:
  Engine::Vector3 _size = Engine::Vector3::one();
};

}  // namespace Tarnwick
