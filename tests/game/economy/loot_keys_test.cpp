// The gameplay screen's key display: shown on the start page, gone a while
// into play, back for a while when a key is gained or spent, one slot per
// key held; and the key count's bounds.
#include "core/prefs/prefs_container.h"
#include "game/economy/loot_keys_manager.h"
#include "platform/engine/world.h"
#include "tests/game/ui/pages_fixture.h"

namespace GameTests {
namespace {

using Core::PrefsContainer;

constexpr const char* kDisplay = "Canvas/LootKeys";
constexpr int kHideFrames = 2 * 60;  // the display's delay to hide
constexpr int kFadeFrames = 15;      // and its fade

class LootKeysTest : public PagesTest {
 protected:
  int ShownSlots() const {
    int shown = 0;
    for (int i = 1; i <= 3; ++i) shown += Shown(std::string(kDisplay) + "/Key" + std::to_string(i)) != nullptr;
    return shown;
  }
};

TEST_F(LootKeysTest, TheDisplayShowsOnTheStartPageHidesIntoPlayAndReturnsForAChange) {
  StartProcess();
  Tarnwick::LootKeysManager& keys = *Game().LootKeysManager();
  keys.AddKey(1);
  PlayLevel(PrefsContainer::Level());
  EXPECT_TRUE(Shown(kDisplay));
  EXPECT_EQ(ShownSlots(), 1);

  TapToStart();
  Frames(kHideFrames - 10);
  EXPECT_TRUE(Shown(kDisplay)) << "it stays a while into play";
  Frames(10 + kFadeFrames + 2);
  EXPECT_FALSE(Shown(kDisplay));

  keys.AddKey(1);
  Frames(kFadeFrames + 2);
  EXPECT_TRUE(Shown(kDisplay)) << "a new key shows it again";
  EXPECT_EQ(ShownSlots(), 2);
  Frames(kHideFrames + kFadeFrames);
  EXPECT_FALSE(Shown(kDisplay));
}

TEST_F(LootKeysTest, TheCountStaysWithinNoneAndThree) {
  StartProcess();
  Tarnwick::LootKeysManager& keys = *Game().LootKeysManager();
  keys.RemoveKey(1);
  EXPECT_EQ(PrefsContainer::LootKey(), 0);
  keys.AddKey(2);
  keys.AddKey(3);
  EXPECT_EQ(PrefsContainer::LootKey(), 3) << "a grant on top of the keys held is cut at three";
  Frames(kFadeFrames + 2);
  EXPECT_EQ(ShownSlots(), 3);
}

}  // namespace
}  // namespace GameTests
