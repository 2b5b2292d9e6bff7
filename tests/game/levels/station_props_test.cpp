// Random spawn points, the guaranteed key cage and the camera look point.
#include "game/economy/loot_keys_manager.h"
#include "game/levels/random_points.h"
#include "tests/game/levels/level_fixture.h"

#include <set>

namespace LevelTests {
namespace {

using Engine::Quaternion;
using Engine::Vector3;
using Tarnwick::KeyCage;
using Tarnwick::LevelPreset;

constexpr float kEps = 1e-4f;
// With evenly spread draws, the chance that 400 of them all miss the first twentieth of a line is
// 0.95 to the power of 400, about one in a billion. The coverage checks below rely on this count.
constexpr int kDraws = 400;

using StationPropsTest = LevelTest;

TEST_F(StationPropsTest, LinePointsLieOnTheTurnedSegmentFromEndToEnd) {
  Engine::GameObject* go = Child("Spawn line", nullptr, {3, 1, -2});
  go->transform()->SetRotation(Quaternion::Euler({0, 90, 0}));
  auto* line = go->AddComponent<Tarnwick::LineRandomPoint>();
  // The size is the full length, so the ends lie 4 to either side of the centre. From z = -2 that
  // gives 2 and -6.
  FieldWriter({}).Write(*line, {{"_size", 8}});
  // Turned a quarter about Y, the local x axis runs along world -z.
  const Vector3 first{3, 1, 2}, second{3, 1, -6};
  EXPECT_LT(Vector3::Distance(line->FirstPoint(), first), kEps);
  EXPECT_LT(Vector3::Distance(line->SecondPoint(), second), kEps);
  // Both start at the opposite end of the range, so the first draws already pull them the right
  // way.
  float lowest = 1, highest = 0;
  for (int i = 0; i < kDraws; ++i) {
    const Vector3 p = line->RandomPoint();
    EXPECT_NEAR(p.x, 3, kEps);
    EXPECT_NEAR(p.y, 1, kEps);
    // The share of the way from the first end to the second: z = 2 gives 0, z = -2 gives 0.5 and z
    // = -6 gives 1.
    const float t = (first.z - p.z) / (first.z - second.z);
    EXPECT_GE(t, -kEps);
    EXPECT_LE(t, 1 + kEps);
    lowest = std::min(lowest, t), highest = std::max(highest, t);
  }
  EXPECT_LT(lowest, 0.05f);
  EXPECT_GT(highest, 0.95f);
}

TEST_F(StationPropsTest, BoxPointsLieInsideTheTurnedScaledBoxAndFillIt) {
  Engine::GameObject* go = Child("Spawn box", nullptr, {-4, 0, 10});
  go->transform()->SetRotation(Quaternion::Euler({0, 30, 0}));
  go->transform()->SetLocalScale({2, 1, 1});
  auto* box = go->AddComponent<Tarnwick::BoxRandomPoint>();
  FieldWriter({}).Write(*box, {{"_size", {4, 2, 6}}});
  // Half of _size in the box's own units. InverseTransformPoint takes out the turn and the scale,
  // so the x limit stays 2 although the box reaches 4 from its centre in the world.
  const Vector3 half{2, 1, 3};
  Vector3 reach;
  for (int i = 0; i < kDraws; ++i) {
    const Vector3 local = go->transform()->InverseTransformPoint(box->RandomPoint());
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_LE(std::abs(local[axis]), half[axis] + kEps) << "axis " << axis;
      // Keeps the largest share of the half extent reached on each axis. The check after the loop
      // then catches a box that is filled only near its middle.
      reach[axis] = std::max(reach[axis], std::abs(local[axis]) / half[axis]);
    }
  }
  for (int axis = 0; axis < 3; ++axis) EXPECT_GT(reach[axis], 0.9f) << "axis " << axis;
}

TEST_F(StationPropsTest, TheGuaranteedKeyCageIsDrawnAmongEveryStationButTheFinish) {
  struct Case {
    int stations;
    std::set<int> possible;
  };
  // A level with a single station has nothing besides its finish, so station 0 is drawn there all
  // the same. With more stations the last index is left out: 5 stations give 0 to 3.
  for (const Case& c : {Case{1, {0}}, Case{2, {0}}, Case{3, {0, 1}}, Case{5, {0, 1, 2, 3}}}) {
    SCOPED_TRACE(c.stations);
    std::set<int> drawn;
    for (int i = 0; i < kDraws; ++i) drawn.insert(Tarnwick::Level::DrawGarantKeyCagePresset(c.stations));
    // Comparing whole sets checks both directions: no forbidden station was drawn, and each
    // possible one came up at least once.
    EXPECT_EQ(drawn, c.possible);
  }
}

TEST_F(StationPropsTest, ALevelGuaranteesOneCageAndNeverOnTheFinish) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    Engine::World::Get().Reset();
    // Fixed seeds make a failure repeatable, and the seed has to be set before Init, where the
    // station is chosen.
    Engine::Random::InitState(seed);
    BuiltLevel built = BuildLevel({{0, 0}, {0, 0}, {0, 0}});
    // The finish gets a cage as well, so it goes without the guarantee by choice and not for lack
    // of a cage.
    for (LevelPreset* preset : built.presets) Child("Cage", preset->transform())->AddComponent<KeyCage>();
    built.level->Init();
    int guaranteed = 0;
    for (LevelPreset* preset : built.presets) guaranteed += preset->IsGaratKeyCageSetted();
    EXPECT_EQ(guaranteed, 1) << "seed " << seed;
    EXPECT_FALSE(built.presets.back()->IsGaratKeyCageSetted()) << "seed " << seed;
  }
}

// Cages A, B, C, D under a station, D inactive.
class KeyCageStationTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    station = Child("Station", nullptr)->AddComponent<LevelPreset>();
    for (const char* name : {"A", "B", "C", "D"}) cages.push_back(Child(name, station->transform())->AddComponent<KeyCage>());
    Child("Not a cage", station->transform());
    // D comes last in the hierarchy but is inactive, which makes C the last active cage.
    cages[3]->gameObject()->SetActive(false);
  }
  LevelPreset* station = nullptr;
  std::vector<KeyCage*> cages;
};

TEST_F(KeyCageStationTest, TheLastActiveCageIsTheGuaranteedOne) {
  // Without a key manager no other cage can hold a key.
  station->Init({}, 0, true);
  EXPECT_TRUE(station->IsGaratKeyCageSetted());
  // A and B lose the key roll and are switched off, while C stays on without a roll. D must not be
  // switched on to take its place.
  EXPECT_EQ(station->ActiveKeyCages(), (std::vector<KeyCage*>{cages[2]}));
  EXPECT_FALSE(cages[3]->gameObject()->activeSelf());
}

TEST_F(KeyCageStationTest, WithoutTheGuaranteeEveryCageRollsTheKeyChance) {
  Child("Keys", nullptr)->AddComponent<Tarnwick::LootKeysManager>();  // a third of the cages keep a key
  int kept = 0;
  const int stations = 60;
  for (int i = 0; i < stations; ++i) {
    // Init switches off the cages that keep no key, so they are turned on again before the next
    // round.
    for (int c = 0; c < 3; ++c) cages[size_t(c)]->gameObject()->SetActive(true);
    LevelPreset* fresh = Child("Station", nullptr)->AddComponent<LevelPreset>();
    // The same three cages move to the new station each round. D stays behind under the old one.
    for (int c = 0; c < 3; ++c) cages[size_t(c)]->transform()->SetParent(fresh->transform());
    fresh->Init({}, 0, false);
    EXPECT_FALSE(fresh->IsGaratKeyCageSetted());
    kept += int(fresh->ActiveKeyCages().size());
  }
  // 60 stations with 3 cages make 180 rolls, and a third of them is 60. The limits of 30 and 90
  // are almost five standard deviations away, so chance alone hardly ever breaks them.
  EXPECT_GT(kept, stations * 3 / 6);
  EXPECT_LT(kept, stations * 3 / 2);
}

TEST_F(StationPropsTest, TheLookPointSitsOverTheGroundOffsetTowardsTheUpperPlatform) {
  struct Case {
    float upperPlatformX;
    float side;
  };
  // The side is the sign of the platform's local x, and 0 counts as the positive side.
  for (const Case& c : {Case{-2, -1}, Case{2, 1}, Case{0, 1}}) {
    SCOPED_TRACE(c.upperPlatformX);
    Engine::GameObject* go = Child("Station", nullptr, {5, 0, 5});
    go->transform()->SetRotation(Quaternion::Euler({0, 90, 0}));
    auto* preset = go->AddComponent<LevelPreset>();
    Engine::GameObject* ground = Child("Ground", go->transform(), {0, 0, 6});
    Engine::GameObject* upper = Child("UpperPlatform", go->transform(), {c.upperPlatformX, 3, 6});
    Engine::GameObject* look = Child("LookPoint", go->transform());
    FieldWriter({{"ground", ground->transform()}, {"upper", upper->transform()}, {"look", look->transform()}})
        .Write(*preset, {{"_ground", "#ground"}, {"_upperPlatform", "#upper"}, {"_lookPoint", "#look"}});
    const Vector3 offset{0, 2, 0.5f};
    preset->Init(offset, 1.5f, false);
    // The quarter turn sends local x to world -z, so side 1 moves the point 1.5 towards -z and
    // side -1 moves it 1.5 towards +z. The offset is added along the world axes and is not turned
    // with the station.
    const Vector3 expected = ground->transform()->position() + offset + Vector3{0, 0, -1} * (1.5f * c.side);
    EXPECT_LT(Vector3::Distance(look->transform()->position(), expected), kEps);
  }
}

TEST_F(StationPropsTest, AGroundWithoutItsUpperPlatformIsReported) {
  Engine::GameObject* go = Child("Station", nullptr);
  auto* preset = go->AddComponent<LevelPreset>();
  Engine::GameObject* ground = Child("Ground", go->transform(), {0, 0, 6});
  FieldWriter({{"ground", ground->transform()}}).Write(*preset, {{"_ground", "#ground"}});
  // The look point is unset too, yet one error is expected, and it has to name the upper platform.
  preset->Init({}, 1, false);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("_upperPlatform"), std::string::npos);
}

}  // namespace
}  // namespace LevelTests
