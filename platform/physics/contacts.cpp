// Contacts after a step: which collider pairs touch, compared with the step
// before, told to the behaviours on both sides (as in the engines the game
// was designed with, behaviours hear contacts even while disabled, so that
// a contact can switch one on).
#include "platform/physics/world_internal.h"

#include <algorithm>

namespace Engine {

namespace {

enum class Phase { Enter, Stay, Exit };

struct ContactEvent {
  Phase phase;
  bool trigger;
  Ref<Collider> a, b;
  Vector3 velocityA, velocityB;
  std::vector<ContactPoint> points;  // normals from b towards a
};

bool SameKey(const ContactPair& x, const ContactPair& y) {
  return x.idA == y.idA && x.idB == y.idB && x.trigger == y.trigger;
}

bool KeyLess(const ContactPair& x, const ContactPair& y) {
  if (x.idA != y.idA) return x.idA < y.idA;
  if (x.idB != y.idB) return x.idB < y.idB;
  return x.trigger < y.trigger;
}

// The behaviours that hear of a collider's contacts: on its own object and
// on its body's, when that is another object.
std::vector<Behaviour*> Listeners(Collider* c, Rigidbody* body) {
  std::vector<Behaviour*> out;
  auto add = [&out](GameObject* go) {
    for (const auto& component : go->components())
      if (component->IsBehaviour()) out.push_back(static_cast<Behaviour*>(component.get()));
  };
  add(c->gameObject());
  if (body && body->gameObject() != c->gameObject()) add(body->gameObject());
  return out;
}

}  // namespace

Vector3 PhysicsWorld::ContactVelocity(const Rigidbody* b) const {
  if (!b) return Vector3::zero();
  // A kinematic body's velocity is the move Bullet made of it in this step.
  return b->isKinematic() ? FromBt(b->State().body->getLinearVelocity()) : b->State().velocityBeforeStep;
}

void PhysicsWorld::GatherContacts() {
  previousContacts_.swap(contacts_);
  contacts_.clear();
  auto colliderAt = [](const btCollisionObject* o, int index) -> Collider* {
    Owner owner = OwnerOf(o);
    if (owner.collider) return owner.collider;
    const auto& solids = owner.body->State().solids;
    if (solids.empty()) return nullptr;
    return index >= 0 && size_t(index) < solids.size() ? solids[size_t(index)] : solids[0];
  };
  btDispatcher& dispatcher = *dynamicsWorld()->getDispatcher();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    if (m->getNumContacts() == 0 || !MayTouch(m->getBody0(), m->getBody1())) continue;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      Collider* c0 = colliderAt(m->getBody0(), p.m_index0);
      Collider* c1 = colliderAt(m->getBody1(), p.m_index1);
      if (!c0 || !c1 || c0 == c1 || !LayersCollide(c0, c1)) continue;
      bool trigger = c0->isTrigger() || c1->isTrigger();
      if (p.getDistance() > (trigger ? 0 : contactOffset)) continue;
      bool swap = c1->instanceId() < c0->instanceId();
      if (contacts_.empty() || contacts_.back().a != (swap ? c1 : c0) || contacts_.back().b != (swap ? c0 : c1)) {
        ContactPair pair;
        pair.a = swap ? c1 : c0;
        pair.b = swap ? c0 : c1;
        pair.idA = pair.a->instanceId();
        pair.idB = pair.b->instanceId();
        pair.trigger = trigger;
        contacts_.push_back(std::move(pair));
      }
      if (trigger) continue;
      // Bullet's normal points from body 1 towards body 0.
      Vector3 normal = FromBt(p.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
      Vector3 point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
      contacts_.back().points.push_back({point, normal, float(p.getDistance()), nullptr, nullptr});
    }
  }
  // One entry per pair, whichever manifolds its points came from.
  std::stable_sort(contacts_.begin(), contacts_.end(), KeyLess);
  size_t out = 0;
  for (size_t i = 0; i < contacts_.size(); ++i) {
    if (out > 0 && SameKey(contacts_[out - 1], contacts_[i])) {
      auto& into = contacts_[out - 1].points;
      into.insert(into.end(), contacts_[i].points.begin(), contacts_[i].points.end());
    } else {
      if (out != i) contacts_[out] = std::move(contacts_[i]);
      ++out;
    }
  }
  contacts_.resize(out);
}

void PhysicsWorld::ForgetContacts(const Collider* c) {
  auto involves = [c](const ContactPair& p) { return p.a == c || p.b == c; };
  std::erase_if(contacts_, involves);
  std::erase_if(previousContacts_, involves);
}

void PhysicsWorld::DeliverContacts() {
  std::vector<ContactEvent> events;
  auto add = [&](Phase phase, const ContactPair& p) {
    events.push_back({phase, p.trigger, Ref<Collider>(p.a), Ref<Collider>(p.b), ContactVelocity(p.a->state_->body),
                      ContactVelocity(p.b->state_->body), phase == Phase::Enter ? p.points : std::vector<ContactPoint>{}});
  };
  size_t i = 0, j = 0;
  while (i < previousContacts_.size() || j < contacts_.size()) {
    if (j == contacts_.size() || (i < previousContacts_.size() && KeyLess(previousContacts_[i], contacts_[j]))) {
      add(Phase::Exit, previousContacts_[i++]);
    } else if (i == previousContacts_.size() || KeyLess(contacts_[j], previousContacts_[i])) {
      add(Phase::Enter, contacts_[j++]);
    } else {
      if (contacts_[j].trigger) add(Phase::Stay, contacts_[j]);
      ++i;
      ++j;
    }
  }
  // Behaviours may switch colliders off or on while they hear; each event
  // checks that both sides are still there.
  for (const ContactEvent& e : events) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = (side == 0 ? e.a : e.b).get();
      Collider* other = (side == 0 ? e.b : e.a).get();
      if (!self || !other || !self->state_->inWorld || !other->state_->inWorld) break;
      Rigidbody* selfBody = self->state_->body;
      std::vector<Behaviour*> listeners = Listeners(self, selfBody);
      if (e.trigger) {
        for (Behaviour* b : listeners) {
          if (e.phase == Phase::Enter) b->OnTriggerEnter(other);
          else if (e.phase == Phase::Stay) b->OnTriggerStay(other);
          else b->OnTriggerExit(other);
        }
        continue;
      }
      Collision collision;
      collision.collider = other;
      collision.rigidbody = other->state_->body;
      collision.transform = collision.rigidbody ? collision.rigidbody->transform() : other->transform();
      collision.gameObject = other->gameObject();
      collision.relativeVelocity = side == 0 ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
      for (ContactPoint p : e.points) {
        if (side == 1) p.normal = -p.normal;
        p.thisCollider = self;
        p.otherCollider = other;
        collision.contacts.push_back(p);
      }
      for (Behaviour* b : listeners) {
        if (e.phase == Phase::Enter) b->OnCollisionEnter(collision);
        else b->OnCollisionExit(collision);
      }
    }
  }
}

}  // namespace Engine
