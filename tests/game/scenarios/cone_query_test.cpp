// The view cones' target scan asks the physics world for the colliders in
// reach that stand inside the cone's angle, the angle tested before the
// exact shape test. On every shipped level, as the bot plays it, that list
// is the plain overlap's list with the colliders outside the angle dropped:
// the same colliders in the same order.
#include "game/enemies/field_of_view.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/queries.h"
#include "tests/game/scenarios/scenario_fixture.h"

#include <vector>

namespace ScenarioTests {
namespace {

using Engine::Collider;
using Engine::Physics;
using Engine::Vector3;

class ConeAngle final : public Engine::OverlapFilter {
 public:
  ConeAngle(const Tarnwick::FieldOfView& cone, Vector3 origin, Vector3 forward)
      : cone_(cone), origin_(origin), forward_(forward) {}
  bool Keep(const Collider& c) const override { return cone_.IsInsideAngle(c.gameObject(), origin_, forward_); }

 private:
  const Tarnwick::FieldOfView& cone_;
  Vector3 origin_, forward_;
};

struct Tally {
  int scans = 0, kept = 0, dropped = 0;
};

void CompareScans(Tally& tally) {
  std::vector<Collider*> plain(256), filtered(256);
  for (Tarnwick::FieldOfView* cone : Engine::World::Get().FindObjectsOfType<Tarnwick::FieldOfView>()) {
    const Vector3 origin = cone->transform()->position();
    const Vector3 forward = cone->transform()->forward();
    const int all = Physics::OverlapSphereNonAlloc(origin, cone->ViewRadius(), plain, cone->TargetMask());
    ASSERT_LT(all, int(plain.size()));
    std::vector<Collider*> expected;
    for (int i = 0; i < all; ++i)
      if (cone->IsInsideAngle(plain[size_t(i)]->gameObject(), origin, forward)) expected.push_back(plain[size_t(i)]);
    const int count = Physics::OverlapSphereNonAlloc(origin, cone->ViewRadius(), filtered,
                                                     ConeAngle(*cone, origin, forward), cone->TargetMask());
    ASSERT_EQ(std::vector<Collider*>(filtered.begin(), filtered.begin() + count), expected)
        << cone->transform()->Path();
    ++tally.scans;
    tally.kept += count;
    tally.dropped += all - count;
  }
}

TEST_F(ScenarioTest, TheConeScanListsWhatThePlainOverlapListsInsideItsAngle) {
  StartProcess();
  const std::vector<std::string> levels = AllLevels();
  Tally tally;
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i]);
    GoToLevel(int(i));
    StartBot(false);
    int frame = 0;
    PlayUntil(
        [&] {
          if (++frame % 15 == 0) CompareScans(tally);
          return Game().GameState() == Tarnwick::GameState::Win || HasFatalFailure();
        },
        3 * kMinute);
    ASSERT_FALSE(HasFatalFailure());
  }
  // The comparisons met colliders on both sides of the angle.
  EXPECT_GT(tally.scans, 0);
  EXPECT_GT(tally.kept, 0);
  EXPECT_GT(tally.dropped, 0);
}

}  // namespace
}  // namespace ScenarioTests
