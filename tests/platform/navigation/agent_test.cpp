// Agents walking the placed meshes, frame by frame.
#include "platform/engine/time.h"
#include "tests/platform/navigation/nav_fixture.h"

#include <cmath>

using Engine::NavMeshAgent;
using Engine::NavMeshPathStatus;
using Engine::Vector3;
using NavTest::Level;

namespace {

// A limit in frames, 1200, for waits that should end sooner: an agent that never arrives fails its
// test instead of hanging it.
constexpr int kTwentySeconds = 20 * 60;

// Height is left out, so an agent standing a little above or below its goal's y still counts as
// there.
float Flat(Vector3 v) { return std::hypot(v.x, v.z); }
float FlatDistance(Vector3 a, Vector3 b) { return Flat(a - b); }

// Also true of an agent that has not set off yet, so every wait for an arrival pairs it with a
// second condition: that it has moved, that a frame has passed, or that no distance remains.
bool AtRest(const NavMeshAgent* agent) { return agent->velocity().magnitude() < 1e-4f; }

}  // namespace

TEST_F(NavigationTest, AgentWalksRoundTheWallAndStopsWithinItsStoppingDistance) {
  Place(NavTest::WallLevel());
  const Vector3 goal{5, 0, -5};
  for (float stopping : {0.0f, 1.0f, 2.5f}) {
    SCOPED_TRACE(stopping);
    NavMeshAgent* agent = SpawnAgent({-5, 0, -5});
    agent->SetStoppingDistance(stopping);
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Complete);

    Vector3 last = agent->transform()->position();
    // Velocity is still zero when the wait begins; without this flag the wait could end before the
    // first step.
    bool moved = false;
    const bool arrived = RunUntil(
        [&] {
          const Vector3 now = agent->transform()->position();
          // A step that changes sides of the wall must do so past its end.
          if ((last.x < 0) != (now.x < 0)) {
            EXPECT_GT(now.z, 6.0f) << "walked through the wall";
          }
          // Checked on every frame of the walk, so cornering and braking are held to the speed
          // limit too, not just the cruise.
          EXPECT_LE(agent->velocity().magnitude(), agent->speed() + 1e-3f);
          moved = moved || now.x != last.x;
          last = now;
          return moved && AtRest(agent);
        },
        kTwentySeconds);
    ASSERT_TRUE(arrived);
    const float left = FlatDistance(agent->transform()->position(), goal);
    EXPECT_LE(left, stopping + 0.01f);
    // Together with the line above this makes a band: for a stopping distance of 2.5 the agent
    // must halt between 2.25 and 2.51 from the goal.
    EXPECT_GE(left, stopping - 0.25f) << "braked late";
    // The path's remaining length equals the straight distance here because the last corner, round
    // the wall's end, is far behind by now and one straight leg is left.
    EXPECT_NEAR(agent->remainingDistance(), left, 0.01f);
    EXPECT_TRUE(agent->hasPath()) << "the walked path stays until reset";
    // Each round spawns at the same spot, so the previous agent goes before the next one is made.
    Engine::World::Get().DestroyImmediate(agent->gameObject());
  }
}

// The run of 30 is long enough for a full cruise: reaching 4 at 6 per second squared takes two
// thirds of a second and about 1.33 units, and braking takes as much again.
TEST_F(NavigationTest, AgentSpeedsUpAndBrakesWithinItsAcceleration) {
  Place(Level().Floor(40, 10));
  NavMeshAgent* agent = SpawnAgent({-15, 0, 0});
  agent->SetSpeed(4);
  agent->SetAcceleration(6);
  ASSERT_TRUE(agent->SetDestination({15, 0, 0}));
  float previous = 0, fastest = 0;
  // The first frame runs unconditionally, since the agent starts at rest. Running out of frames
  // also ends the loop, and the position check at the end then catches an agent that fell short.
  for (int frame = 0; frame < kTwentySeconds && !(frame > 0 && AtRest(agent)); ++frame) {
    Frames(1);
    const float now = agent->velocity().magnitude();
    // Speed may change by 6 times the frame time, 0.1 at sixty frames a second, whether speeding
    // up or braking.
    EXPECT_LE(std::fabs(now - previous), 6 * NavTest::kFrame + 1e-3f) << "frame " << frame;
    EXPECT_NEAR(agent->velocity().z, 0, 1e-3);
    fastest = std::max(fastest, now);
    previous = now;
  }
  EXPECT_NEAR(fastest, 4, 1e-3);
  EXPECT_NEAR(agent->transform()->position().x, 15, 0.01);
}

TEST_F(NavigationTest, AgentTurnsTowardsWhereItWalksAtItsAngularSpeed) {
  Place(Level().Floor(30, 30));
  for (bool updateRotation : {true, false}) {
    SCOPED_TRACE(updateRotation);
    NavMeshAgent* agent = SpawnAgent({0, 0, 0});
    agent->SetAngularSpeed(90);
    agent->SetUpdateRotation(updateRotation);
    const Engine::Quaternion start = agent->transform()->rotation();  // facing +z
    ASSERT_TRUE(agent->SetDestination({-10, 0, 0}));
    // From +z to -x is a quarter turn, 60 frames at 90 degrees a second; the other 30 leave room
    // for the turn to settle.
    for (int frame = 0; frame < 90; ++frame) {
      const Engine::Quaternion before = agent->transform()->rotation();
      Frames(1);
      // 90 degrees a second over a sixtieth of a second is 1.5 degrees, the most one frame may
      // turn. With rotation updates off the bound holds trivially, and the exact comparison below
      // does the checking.
      EXPECT_LE(Engine::Quaternion::Angle(before, agent->transform()->rotation()), 1.5f + 1e-3f);
    }
    if (updateRotation)
      EXPECT_NEAR(Vector3::Angle(agent->transform()->forward(), {-1, 0, 0}), 0, 0.5f);
    else
      EXPECT_EQ(agent->transform()->rotation(), start);
    Engine::World::Get().DestroyImmediate(agent->gameObject());
  }
}

TEST_F(NavigationTest, WithPositionUpdatesOffOnlyTheSimulatedPositionMoves) {
  Place(Level().Floor(20, 20));
  NavMeshAgent* agent = SpawnAgent({-5, 0, 0});
  const Vector3 placed = agent->transform()->position();
  agent->SetUpdatePosition(false);
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  Frames(60);
  EXPECT_EQ(agent->transform()->position(), placed);
  EXPECT_GT(agent->nextPosition().x, placed.x + 1);
  EXPECT_GT(agent->velocity().x, 0);

  // Switching updates back on brings the object to the simulated position within the call; no
  // frame runs before the check.
  agent->SetUpdatePosition(true);
  EXPECT_EQ(agent->transform()->position(), agent->nextPosition());
}

TEST_F(NavigationTest, StoppedAgentBrakesOnItsPathAndGoesOnWhenReleased) {
  Place(Level().Floor(40, 10));
  NavMeshAgent* agent = SpawnAgent({-15, 0, 0});
  ASSERT_TRUE(agent->SetDestination({15, 0, 0}));
  Frames(120);
  const float cruising = agent->velocity().magnitude();
  // Stopping keeps the path and brakes at the normal rate, unlike ResetPath, which drops the path
  // and halts without braking.
  agent->SetIsStopped(true);
  Frames(1);
  // One frame of braking takes off exactly one frame's worth of acceleration, so the speed must
  // neither drop to zero at once nor hold.
  EXPECT_NEAR(agent->velocity().magnitude(), cruising - agent->acceleration() * NavTest::kFrame, 1e-3);
  ASSERT_TRUE(RunUntil([&] { return AtRest(agent); }, 120));
  EXPECT_TRUE(agent->hasPath());
  const float halted = agent->transform()->position().x;
  Frames(30);
  EXPECT_EQ(agent->transform()->position().x, halted);

  // Releasing is enough to go on: no new destination is set, so the agent has to finish the path
  // it kept.
  agent->SetIsStopped(false);
  ASSERT_TRUE(RunUntil([&] { return agent->remainingDistance() < 1e-3f && AtRest(agent); }, kTwentySeconds));
  EXPECT_NEAR(agent->transform()->position().x, 15, 0.01);
}

TEST_F(NavigationTest, ResetPathHaltsTheAgentAtOnce) {
  Place(Level().Floor(40, 10));
  NavMeshAgent* agent = SpawnAgent({-15, 0, 0});
  ASSERT_TRUE(agent->SetDestination({15, 0, 0}));
  Frames(60);
  // The position is read right after this call with no frame between, so even one frame of braking
  // would show as movement below.
  agent->ResetPath();
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0);
  const Vector3 at = agent->transform()->position();
  Frames(10);
  EXPECT_EQ(agent->transform()->position(), at);
  EXPECT_TRUE(AtRest(agent));
}

// The destination is the middle of a box covering 3 to 7 in x and z. SetDestination still
// succeeds, with a partial path.
TEST_F(NavigationTest, AgentSentIntoAnObstacleStopsBesideIt) {
  Level level;
  level.Floor(20, 20).Box({5, 1, 5}, {4, 2, 4});
  Place(level);
  NavMeshAgent* agent = SpawnAgent({-5, 0, -5});
  ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::Partial);
  // Remaining distance is measured to the end of the partial path, not to the point asked for, so
  // it does reach zero beside the box.
  ASSERT_TRUE(RunUntil([&] { return agent->remainingDistance() < 1e-3f && AtRest(agent); }, kTwentySeconds));
  const Vector3 at = agent->transform()->position();
  // Beside the box: outside it by about the agent's radius.
  const float outside = std::max(std::fabs(at.x - 5), std::fabs(at.z - 5)) - 2;
  // The larger of the two axis offsets, less the box's half width of 2, is the gap to its side: an
  // agent at (2.5, 0, 5) gives 2.5 - 2 = 0.5.
  EXPECT_NEAR(outside, 0.5f, 0.25f);
}

TEST_F(NavigationTest, DestinationWithNoPathChangesNothing) {
  Place(Level().Floor(20, 20));
  NavMeshAgent* agent = SpawnAgent({-5, 0, 0});
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  const auto corners = agent->path().corners;
  // A point far off the floor is refused outright, where one inside an obstacle gets a partial
  // path. The refusal must leave the earlier destination and corners as they were.
  EXPECT_FALSE(agent->SetDestination({100, 0, 0}));
  EXPECT_EQ(agent->destination(), Vector3(5, 0, 0));
  EXPECT_EQ(agent->path().corners, corners);

  // Asking for a path is not following it.
  Engine::NavMeshPath other;
  EXPECT_TRUE(agent->CalculatePath({-5, 0, 8}, other));
  EXPECT_EQ(other.status, NavMeshPathStatus::Complete);
  EXPECT_EQ(agent->path().corners, corners);
}

TEST_F(NavigationTest, AgentsOffTheMeshStayPut) {
  Place(Level().Floor(20, 20));
  NavMeshAgent* agent = SpawnAgent({50, 0, 0});
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({0, 0, 0}));
  Engine::NavMeshPath path;
  EXPECT_FALSE(agent->CalculatePath({0, 0, 0}, path));
  Frames(30);
  // Compared exactly: an agent that finds no mesh near it is neither pulled to the nearest floor
  // nor nudged by its updates.
  EXPECT_EQ(agent->transform()->position(), Vector3(50, 0, 0));
  EXPECT_EQ(agent->nextPosition(), Vector3(50, 0, 0));
}

TEST_F(NavigationTest, RemovedMeshLeavesAgentsOffItWithoutAPath) {
  Place(Level().Floor(20, 20));
  NavMeshAgent* agent = SpawnAgent({-5, 0, 0});
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  Frames(30);
  // The mesh goes while the agent is walking. The checks that follow run before another frame, so
  // the path and the place on the mesh must be lost with the removal itself.
  RemovePlaced();
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->SetDestination({5, 0, 0}));
  const Vector3 at = agent->transform()->position();
  Frames(30);
  EXPECT_EQ(agent->transform()->position(), at);
  EXPECT_TRUE(AtRest(agent));
}

TEST_F(NavigationTest, AgentMadeBeforeItsMeshFindsItInItsNextUpdate) {
  // As with a level: its objects first, its mesh at the end of that frame.
  NavMeshAgent* agent = SpawnAgent({2, 0.5f, 3});
  EXPECT_FALSE(agent->isOnNavMesh());
  // This frame passes with no mesh, which must not make the agent give up looking; it is the frame
  // after Place that puts it on the floor, down from y 0.5.
  Frames(1);
  Place(Level().Floor(20, 20));
  Frames(1);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_NEAR(agent->transform()->position().y, 0, 0.1) << "stood on the surface";
  EXPECT_TRUE(agent->SetDestination({-5, 0, 0}));
}

TEST_F(NavigationTest, WarpPlacesTheAgentOnlyOntoTheMesh) {
  Place(Level().Floor(20, 20));
  NavMeshAgent* agent = SpawnAgent({-5, 0, 0});
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  Frames(10);
  const Vector3 at = agent->transform()->position();
  // A refused warp is no half measure: the agent keeps its position and the path it was walking.
  EXPECT_FALSE(agent->Warp({60, 0, 0}));
  EXPECT_EQ(agent->transform()->position(), at);
  EXPECT_TRUE(agent->hasPath());

  ASSERT_TRUE(agent->Warp({3, 0.3f, 7}));
  // Compared without height, since the warp asked for y 0.3 and the agent is set on the surface
  // instead.
  EXPECT_NEAR(FlatDistance(agent->transform()->position(), {3, 0, 7}), 0, 1e-3);
  EXPECT_EQ(agent->nextPosition(), agent->transform()->position());
  // A warp that succeeds ends the walk: the old path is dropped and the velocity zeroed, so the
  // caller has to set a destination again.
  EXPECT_FALSE(agent->hasPath());
  EXPECT_TRUE(AtRest(agent));
}

TEST_F(NavigationTest, AgentMovedByTheGameKeepsGoingToItsDestination) {
  Place(NavTest::WallLevel());
  NavMeshAgent* agent = SpawnAgent({-5, 0, -5});
  ASSERT_TRUE(agent->SetDestination({-5, 0, 5}));
  Frames(10);
  agent->transform()->SetPosition({5, 0, -5});  // across the wall
  Frames(1);
  // After one frame the simulation has taken up the object's new place instead of pulling the
  // object back to where it was walking.
  EXPECT_GT(agent->nextPosition().x, 4);
  EXPECT_TRUE(agent->hasPath());
  // The goal is now on the other side of the wall, so arriving takes a route from the new place,
  // not the rest of the old one.
  ASSERT_TRUE(RunUntil([&] { return agent->remainingDistance() < 1e-3f && AtRest(agent); }, kTwentySeconds));
  EXPECT_NEAR(FlatDistance(agent->transform()->position(), {-5, 0, 5}), 0, 0.01);
}

TEST_F(NavigationTest, DisabledAgentLeavesTheMeshAndStandsAgainWhenEnabled) {
  Place(Level().Floor(20, 20));
  NavMeshAgent* agent = SpawnAgent({-5, 0, 0});
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({5, 0, 0}));
  // Enabling finds the mesh again at once, with no frame between, but the path from before is gone
  // and a destination must be set anew.
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
}

// A body moves the object and tells the agent where it got to: the agent
// follows along the mesh, never through a wall, and keeps its path.
TEST_F(NavigationTest, ANextPositionFromOutsideMovesTheAgentAlongTheMeshAndKeepsThePath) {
  struct Case {
    const char* name;
    Vector3 reported;
    float expectedX;  // where the simulated position ends up, along x
    bool blocked;     // the wall stops it short of expectedX
  };
  Place(NavTest::WallLevel());
  // In the blocked case -0.25 is a bound, not a landing place: the wall stands about x = 0, and
  // the agent must stop short of it although 5 was reported.
  for (const Case& c : {Case{"open floor", {-3, 0, -5}, -3, false}, Case{"through the wall", {5, 0, -5}, -0.25f, true}}) {
    SCOPED_TRACE(c.name);
    NavMeshAgent* agent = SpawnAgent({-5, 0, -5});
    const Vector3 placed = agent->transform()->position();
    // With updates left on, the agent would write its own position to the object, and two movers
    // would compete for it.
    agent->SetUpdatePosition(false);
    ASSERT_TRUE(agent->SetDestination({-5, 0, 5}));
    // Takes effect within the call, so the checks below need no frame.
    agent->SetNextPosition(c.reported);
    EXPECT_EQ(agent->transform()->position(), placed) << "the body, not the agent, moves the object";
    if (c.blocked)
      EXPECT_LT(agent->nextPosition().x, c.expectedX) << "stopped at the wall";
    else
      EXPECT_NEAR(agent->nextPosition().x, c.expectedX, 1e-3f);
    // Both reports differ from the start in x alone, so a shift in z would mean the agent slid
    // along the wall or took the path instead.
    EXPECT_NEAR(agent->nextPosition().z, -5, 1e-3f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->destination(), Vector3(-5, 0, 5));
    Engine::World::Get().DestroyImmediate(agent->gameObject());
  }
}
