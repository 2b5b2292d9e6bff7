/*
 * Moves an agent along a planned path on a mesh it refers to weakly, so that removing the mesh
 * takes the agent off it. Each Update first makes sure there is a mesh, then accepts any move the
 * game made to the transform, and only then picks a speed, advances along the corners, turns and
 * writes the transform back. The simulated location_ is what steering works from, and
 * writtenPosition_ lets the next Update tell the agent's own writes from outside moves. Standing
 * on a new placement clears path and speed, so code that wants to keep going must plan again.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include "platform/engine/time.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Moves of the transform smaller than this are float noise, not the game's.
constexpr float kMovedTolerance = 1e-4f;
// Below this horizontal speed the agent keeps its facing, as the direction of so short a vector
// means little.
constexpr float kStillSpeed = 1e-3f;

}  // namespace

void NavMeshAgent::SetUpdatePosition(bool on) {
  const bool wasOn = updatePosition_;
  updatePosition_ = on;
  // Writes only on the change from off to on; a repeated call while on would overwrite a move by
  // the game that Update has not yet noticed.
  if (on && !wasOn && isOnNavMesh()) WriteTransform();
}

Vector3 NavMeshAgent::nextPosition() const { return isOnNavMesh() ? location_.position : transform()->position(); }

NavPlacement NavMeshAgent::Standing() const {
  if (auto mesh = mesh_.lock()) return {std::move(mesh), location_};
  if (!isActiveAndEnabled()) return {};
  return NavMesh::Locate(transform()->position(), PlacementExtents());
}

std::shared_ptr<const NavMeshData> NavMeshAgent::CurrentMesh() {
  if (auto mesh = mesh_.lock()) return mesh;
  // The old path's corners belong to the removed mesh, so they are dropped before another mesh is
  // sought.
  if (location_) LeaveMesh();  // its mesh was removed
  const NavPlacement placement = Standing();
  if (placement) Stand(placement);
  return placement.mesh;
}

void NavMeshAgent::Stand(const NavPlacement& placement) {
  LeaveMesh();
  mesh_ = placement.mesh;
  location_ = placement.location;
  WriteTransform();
}

// destination_ is left as it was, because FollowTransform plans to it again after Stand has come
// through here.
void NavMeshAgent::LeaveMesh() {
  mesh_.reset();
  location_.polygon = 0;
  ResetPath();
  currentSpeed_ = 0.0f;
  velocity_ = Vector3::zero();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  const std::shared_ptr<const NavMeshData> mesh = CurrentMesh();
  if (!mesh) return false;
  // Enemies ask for a new path every physics step: both lists keep their memory.
  mesh->FindPath(location_, target, NavMesh::kDestinationSearch, planned_);
  if (planned_.status == NavMeshPathStatus::Invalid) return false;
  // The path being walked is replaced only once the new one is usable. currentSpeed_ is not
  // touched, so planning again on the move does not slow the agent.
  std::swap(path_, planned_);
  nextCorner_ = 1;  // the first corner is where the agent stands
  destination_ = target;
  return true;
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) const {
  const NavPlacement standing = Standing();
  path = standing ? standing.mesh->FindPath(standing.location, target, NavMesh::kDestinationSearch) : NavMeshPath{};
  return path.status != NavMeshPathStatus::Invalid;
}

// The speed is not cleared here, but the next Update sets it to zero at once, without braking,
// because there is no path to walk.
void NavMeshAgent::ResetPath() {
  path_.corners.clear();
  path_.status = NavMeshPathStatus::Invalid;
  nextCorner_ = 0;
  desiredVelocity_ = Vector3::zero();
}

bool NavMeshAgent::hasPath() const { return isOnNavMesh() && !path_.corners.empty(); }

float NavMeshAgent::remainingDistance() const {
  if (!hasPath() || nextCorner_ >= path_.corners.size()) return 0.0f;
  // Standing at (0, 0, 0) with corners (3, 0, 0) and (3, 0, 4) still ahead gives 3 + 4 = 7.
  float distance = Vector3::Distance(location_.position, path_.corners[nextCorner_]);
  for (size_t i = nextCorner_ + 1; i < path_.corners.size(); ++i)
    distance += Vector3::Distance(path_.corners[i - 1], path_.corners[i]);
  return distance;
}

bool NavMeshAgent::Warp(Vector3 position) {
  if (!isActiveAndEnabled()) return false;
  const NavPlacement placement = NavMesh::Locate(position, PlacementExtents());
  if (!placement) return false;
  Stand(placement);
  return true;
}

void NavMeshAgent::SetNextPosition(Vector3 position) {
  const std::shared_ptr<const NavMeshData> mesh = CurrentMesh();
  if (!mesh) return;
  location_ = mesh->MoveAlongSurface(location_, position);
  WriteTransform();
}

void NavMeshAgent::OnEnable() { CurrentMesh(); }

void NavMeshAgent::OnDisable() { LeaveMesh(); }

void NavMeshAgent::Update() {
  if (!CurrentMesh()) return;
  FollowTransform();
  // Locked again because FollowTransform may have changed the mesh or left it.
  const std::shared_ptr<const NavMeshData> mesh = mesh_.lock();
  const float dt = Time::deltaTime;
  if (!mesh || dt <= 0.0f) return;

  const bool walking = hasPath() && nextCorner_ < path_.corners.size();
  const float remaining = remainingDistance();
  const float wanted = walking && !isStopped_ ? DesiredSpeed(remaining, dt) : 0.0f;
  const Vector3 heading = walking ? (path_.corners[nextCorner_] - location_.position).normalized() : Vector3::zero();
  desiredVelocity_ = heading * wanted;
  // A stopped agent is still walking with a wanted speed of 0, so it slows gradually: acceleration
  // 8 and a step of 0.02 change the speed by at most 0.16.
  currentSpeed_ = walking ? Mathf::MoveTowards(currentSpeed_, wanted, std::max(acceleration_, 0.0f) * dt) : 0.0f;

  const Vector3 before = location_.position;
  // Never past the end of the path, however fast the agent was going.
  Advance(*mesh, std::min(currentSpeed_ * dt, remaining));
  // Measured from the distance really covered, so sliding along an edge or cutting short at the
  // path's end shows in the velocity.
  velocity_ = (location_.position - before) / dt;
  Turn(dt);
  WriteTransform();
}

void NavMeshAgent::FollowTransform() {
  if (!updatePosition_) return;
  const Vector3 position = transform()->position();
  if ((position - writtenPosition_).sqrMagnitude() <= kMovedTolerance * kMovedTolerance) return;
  // Must be read before Stand, which clears the path.
  const bool hadPath = hasPath();
  const NavPlacement placement = NavMesh::Locate(position, PlacementExtents());
  if (!placement) {
    LeaveMesh();
    return;
  }
  Stand(placement);
  // Moved by the game, the agent keeps going where it was going.
  if (hadPath && !SetDestination(destination_)) ResetPath();
}

float NavMeshAgent::DesiredSpeed(float remaining, float dt) const {
  const float toStop = remaining - stoppingDistance_;
  if (toStop <= 0.0f) return 0.0f;
  // The fastest speed from which braking by a * dt each frame still ends
  // where the stopping distance begins: v * v / 2a + v * dt / 2 = toStop.
  const float a = std::max(acceleration_, 0.0f);
  // This is the positive root of that quadratic. With a = 8, dt = 0.02 and toStop = 0.25, half is
  // 0.08 and the speed is about 2.00 - 0.08 = 1.92. An acceleration of zero gives 0, so the agent
  // never sets off.
  const float half = a * dt * 0.5f;
  const float braking = std::sqrt(half * half + 2.0f * a * toStop) - half;
  return std::clamp(braking, 0.0f, std::max(speed_, 0.0f));
}

void NavMeshAgent::Advance(const NavMeshData& mesh, float distance) {
  // Distance left over at a corner is spent on the next leg: with 0.5 to go and a corner 0.2 away,
  // 0.3 remains. The division is reached only when toCorner exceeds a positive distance, so it
  // cannot be by zero.
  while (distance > 0.0f && nextCorner_ < path_.corners.size()) {
    const Vector3 corner = path_.corners[nextCorner_];
    const float toCorner = Vector3::Distance(location_.position, corner);
    if (distance < toCorner) {
      location_ = mesh.MoveAlongSurface(location_, Vector3::Lerp(location_.position, corner, distance / toCorner));
      return;
    }
    location_ = mesh.MoveAlongSurface(location_, corner);
    distance -= toCorner;
    ++nextCorner_;
  }
}

void NavMeshAgent::Turn(float dt) {
  // Height is dropped so that the agent stays upright on slopes.
  const Vector3 facing(velocity_.x, 0.0f, velocity_.z);
  if (!updateRotation_ || facing.magnitude() < kStillSpeed) return;
  Transform* t = transform();
  t->SetRotation(Quaternion::RotateTowards(t->rotation(), Quaternion::LookRotation(facing),
                                           std::max(angularSpeed_, 0.0f) * dt));
}

void NavMeshAgent::WriteTransform() {
  if (!updatePosition_) return;
  transform()->SetPosition(location_.position);
  // Recorded with every write, or FollowTransform would take the agent's own step for a move by
  // the game.
  writtenPosition_ = location_.position;
}

}  // namespace Engine
