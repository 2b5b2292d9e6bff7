// Once a cone has drawn and scanned its scene, doing it again allocates
// nothing: it runs every frame and every physics step for every enemy.
#include "bench/alloc_counter.h"
#include "tests/game/enemies/field_of_view_fixture.h"

namespace FovTests {
namespace {

TEST_F(FovTest, DrawingAndScanningAgainAllocateNothing) {
  // Walls cutting the cone (four edges), targets in sight, behind a wall and across an edge ray.
  Box("Wall", {0, kEye, 5}, {2, 3, 0.2f});
  Box("Pillar", AtYaw(-18, 3), {0.5f, 3, 0.5f});
  Target("Seen", AtYaw(15, 4), 0.3f);
  Target("Hidden", AtYaw(0, 7), 0.3f);
  Target("OnTheEdge", AtYaw(-27, 6), 0.5f);
  Tarnwick::FieldOfView* cone = Cone();
  cone->FindVisibleTargets();
  cone->DrawFieldOfView();
  ASSERT_EQ(cone->VisibleTargets().size(), 2u);
  const int vertices = MeshOf(cone).vertexCount();
  ASSERT_GT(vertices, 22) << "the walls add edge points";

  const long long before = Bench::allocations.load();
  for (int i = 0; i < 20; ++i) {
    cone->DrawFieldOfView();
    cone->FindVisibleTargets();
    (void)cone->VisibleTargets();
  }
  EXPECT_EQ(Bench::allocations.load() - before, 0);
  EXPECT_EQ(MeshOf(cone).vertexCount(), vertices);
}

}  // namespace
}  // namespace FovTests
