#pragma once
// An object that walks the walkable mesh: it plans a path to its destination
// at once and follows the path's corners each Update, speeding up and
// braking with its acceleration and turning its object with its angular
// speed.
//
// The steering is our own, over Detour's searches rather than its crowd:
// the agent always moves along its path (it never drifts wide of a corner),
// brakes so that it comes to rest within the stopping distance of the end,
// and stays on the mesh by sliding along the edges it meets. Agents do not
// steer around each other.
//
// An agent stands on the mesh nearest to it within twice its radius sideways
// and its height up or down. It looks for one when enabled, and in every
// Update while it has none, so agents created with their level (whose mesh
// is built at the end of that frame) find it by themselves. When its mesh is
// removed the agent is off the mesh and drops its path.
#include "platform/engine/object.h"
#include "platform/engine/reflect.h"
#include "platform/navigation/nav_mesh.h"

#include <memory>

namespace Engine {

class NavMeshAgent : public Behaviour {
  TW_REFLECT(NavMeshAgent, Engine::Behaviour)
 public:
  template <class V>
  void Reflect(V& v) {
    Behaviour::Reflect(v);
    v("speed", speed_);
    v("angularSpeed", angularSpeed_);
    v("acceleration", acceleration_);
    v("stoppingDistance", stoppingDistance_);
    v("radius", radius_);
    v("height", height_);
    v("updatePosition", updatePosition_);
    v("updateRotation", updateRotation_);
  }

  float speed() const { return speed_; }  // metres per second at most
  void SetSpeed(float v) { speed_ = v; }
  float angularSpeed() const { return angularSpeed_; }  // degrees per second
  void SetAngularSpeed(float v) { angularSpeed_ = v; }
  float acceleration() const { return acceleration_; }  // metres per second squared, speeding up and braking
  void SetAcceleration(float v) { acceleration_ = v; }
  float stoppingDistance() const { return stoppingDistance_; }
  void SetStoppingDistance(float v) { stoppingDistance_ = v; }
  float radius() const { return radius_; }
  void SetRadius(float v) { radius_ = v; }
  float height() const { return height_; }
  void SetHeight(float v) { height_ = v; }
  // Off: the agent leaves its transform's position (or rotation) alone while
  // its simulated position still advances; switching position back on puts
  // the object at the simulated position.
  bool updatePosition() const { return updatePosition_; }
  void SetUpdatePosition(bool on);
  bool updateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool on) { updateRotation_ = on; }
  // A stopped agent keeps its path but brakes to a halt on it.
  bool isStopped() const { return isStopped_; }
  void SetIsStopped(bool stopped) { isStopped_ = stopped; }

  // Plans a path to `target` and follows it. False when there is none (the
  // agent or the target is off the mesh); the agent's state is then unchanged.
  // A partial path is followed to its end.
  bool SetDestination(Vector3 target);
  // A path from the agent to `target` without following it; false when invalid.
  bool CalculatePath(Vector3 target, NavMeshPath& path) const;
  void ResetPath();
  // The path stays until it is reset or replaced, also once walked.
  bool hasPath() const;
  bool pathPending() const { return false; }  // paths are planned at once
  NavMeshPathStatus pathStatus() const { return hasPath() ? path_.status : NavMeshPathStatus::Invalid; }
  const NavMeshPath& path() const { return path_; }
  Vector3 destination() const { return destination_; }
  // Along the path to its end; 0 without a path.
  float remainingDistance() const;

  // The velocity the path asks for now, and the one the agent moved with in its last Update.
  Vector3 desiredVelocity() const { return desiredVelocity_; }
  Vector3 velocity() const { return velocity_; }
  // The simulated position, on the mesh; the transform's while off it.
  Vector3 nextPosition() const;
  // Puts the agent on the mesh at the walkable point nearest to `position`,
  // without a path. False, with nothing changed, when no mesh is near it.
  bool Warp(Vector3 position);
  // Moves the simulated position along the mesh to the walkable point
  // nearest `position`, keeping the path: for objects that something else
  // (a physics body) moves while the agent only plans and steers.
  void SetNextPosition(Vector3 position);
  bool isOnNavMesh() const { return !mesh_.expired(); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Vector3 PlacementExtents() const { return {radius_ * 2.0f, height_, radius_ * 2.0f}; }
  // Where the agent stands, or would stand if it looked for the mesh now.
  NavPlacement Standing() const;
  // The agent's mesh, looking for one when it has none.
  std::shared_ptr<const NavMeshData> CurrentMesh();
  // Stands the agent at a placement, without a path.
  void Stand(const NavPlacement& placement);
  void LeaveMesh();
  // Follows the transform when the game moved it (position updates on only).
  void FollowTransform();
  float DesiredSpeed(float remaining, float dt) const;
  void Advance(const NavMeshData& mesh, float distance);
  void Turn(float dt);
  void WriteTransform();

  float speed_ = 3.5f;
  float angularSpeed_ = 120.0f;
  float acceleration_ = 8.0f;
  float stoppingDistance_ = 0.0f;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  bool updatePosition_ = true;
  bool updateRotation_ = true;
  bool isStopped_ = false;

  std::weak_ptr<const NavMeshData> mesh_;
  NavLocation location_;
  NavMeshPath path_;
  NavMeshPath planned_;  // the path being planned, swapped with path_ when found
  size_t nextCorner_ = 0;  // the corner the agent walks towards
  Vector3 destination_;
  float currentSpeed_ = 0.0f;
  Vector3 desiredVelocity_;
  Vector3 velocity_;
  Vector3 writtenPosition_;  // where the agent last put its transform
};

}  // namespace Engine
