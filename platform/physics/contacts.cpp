// Contacts after a step: which collider pairs touch, compared with the step
// before, told to the behaviours on both sides (as in the engines the game
// was designed with, behaviours hear contacts even while disabled, so that
// a contact can switch one on).
#include "platform/physics/world_internal.h"

#include <algorithm>

namespace Engine {

namespace {

using Phase = ContactEvent::Phase;

bool SameKey(const ContactPair& x, const ContactPair& y) {
  return x.idA == y.idA && x.idB == y.idB && x.trigger == y.trigger;
}

bool KeyLess(const ContactPair& x, const ContactPair& y) {
  if (x.idA != y.idA) return x.idA < y.idA;
  if (x.idB != y.idB) return x.idB < y.idB;
  return x.trigger < y.trigger;
}

// Pairs in key order, each pair's points in the order they were gathered.
bool GatheredLess(const GatheredContact& x, const GatheredContact& y) {
  if (KeyLess(x.pair, y.pair)) return true;
  if (KeyLess(y.pair, x.pair)) return false;
  return x.order < y.order;
}

// The behaviours that hear of a collider's contacts: on its own object and
// on its body's, when that is another object.
void Listeners(Collider* c, Rigidbody* body, std::vector<Behaviour*>& out) {
  out.clear();
  auto add = [&out](GameObject* go) {
    for (const auto& component : go->components())
      if (component->IsBehaviour()) out.push_back(static_cast<Behaviour*>(component.get()));
  };
  add(c->gameObject());
  if (body && body->gameObject() != c->gameObject()) add(body->gameObject());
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
  contactPoints_.clear();
  gathered_.clear();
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
      GatheredContact& g = gathered_.emplace_back();
      g.pair.a = swap ? c1 : c0;
      g.pair.b = swap ? c0 : c1;
      g.pair.idA = g.pair.a->instanceId();
      g.pair.idB = g.pair.b->instanceId();
      g.pair.trigger = trigger;
      g.order = uint32_t(gathered_.size());
      g.hasPoint = !trigger;
      if (trigger) continue;
      // Bullet's normal points from body 1 towards body 0.
      Vector3 normal = FromBt(p.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
      Vector3 point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
      g.point = {point, normal, float(p.getDistance()), nullptr, nullptr};
    }
  }
  // One entry per pair, whichever manifolds its points came from. The order
  // breaks every tie, so a sort that needs no buffer of its own will do.
  std::sort(gathered_.begin(), gathered_.end(), GatheredLess);
  for (const GatheredContact& g : gathered_) {
    if (contacts_.empty() || !SameKey(contacts_.back(), g.pair)) {
      contacts_.push_back(g.pair);
      contacts_.back().firstPoint = uint32_t(contactPoints_.size());
      contacts_.back().pointCount = 0;
    }
    if (!g.hasPoint) continue;
    contactPoints_.push_back(g.point);
    ++contacts_.back().pointCount;
  }
}

void PhysicsWorld::ForgetContacts(const Collider* c) {
  auto involves = [c](const ContactPair& p) { return p.a == c || p.b == c; };
  std::erase_if(contacts_, involves);
  std::erase_if(previousContacts_, involves);
}

void PhysicsWorld::DeliverContacts() {
  // Every event is listed before behaviours hear any, as they may change
  // which colliders touch.
  std::vector<ContactEvent>& events = contactEvents_;
  events.clear();
  auto add = [&](Phase phase, const ContactPair& p) {
    const bool entering = phase == Phase::Enter;
    events.push_back({phase, p.trigger, Ref<Collider>(p.a), Ref<Collider>(p.b), ContactVelocity(p.a->state_->body),
                      ContactVelocity(p.b->state_->body), entering ? p.firstPoint : 0, entering ? p.pointCount : 0});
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
  for (const ContactEvent& event : events) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = (side == 0 ? event.a : event.b).get();
      Collider* other = (side == 0 ? event.b : event.a).get();
      if (!self || !other || !self->state_->inWorld || !other->state_->inWorld) break;
      Rigidbody* selfBody = self->state_->body;
      Listeners(self, selfBody, listeners_);
      if (event.trigger) {
        for (Behaviour* b : listeners_) {
          if (event.phase == Phase::Enter) b->OnTriggerEnter(other);
          else if (event.phase == Phase::Stay) b->OnTriggerStay(other);
          else b->OnTriggerExit(other);
        }
        continue;
      }
      Collision& collision = collision_;
      collision.collider = other;
      collision.rigidbody = other->state_->body;
      collision.transform = collision.rigidbody ? collision.rigidbody->transform() : other->transform();
      collision.gameObject = other->gameObject();
      collision.relativeVelocity = side == 0 ? event.velocityB - event.velocityA : event.velocityA - event.velocityB;
      collision.contacts.clear();
      for (uint32_t k = 0; k < event.pointCount; ++k) {
        ContactPoint p = contactPoints_[event.firstPoint + k];
        if (side == 1) p.normal = -p.normal;
        p.thisCollider = self;
        p.otherCollider = other;
        collision.contacts.push_back(p);
      }
      for (Behaviour* b : listeners_) {
        if (event.phase == Phase::Enter) b->OnCollisionEnter(collision);
        else b->OnCollisionExit(collision);
      }
    }
  }
}

}  // namespace Engine
