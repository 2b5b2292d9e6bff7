/*
 * Checks which haptic names come out of CallTaptic under the user's preference and the device's
 * abilities. Each test builds its own component, calls it, and compares the `haptics` list of the
 * base fixture with the names it expects. The last test turns to the single-instance rule, from a
 * second component up to a reset of the world.
 */
#include "core/audio/taptic_manager.h"
#include "core/prefs/prefs_container.h"
#include "tests/core/audio/audio_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Core;
using AudioFixture::AudioTest;
using Engine::World;

namespace {

class TapticTest : public AudioTest {
 protected:
  static TapticManager* CreateTaptic() {
    return World::Get().CreateObject("TapticManager")->AddComponent<TapticManager>();
  }
};

TEST_F(TapticTest, PlaysThePatternOfTheSameNameWhileHapticsAreOn) {
  struct Case {
    TapticType type;
    std::vector<std::string> played;
  };
  const Case cases[] = {
      {TapticType::Selection, {"Selection"}},     {TapticType::Success, {"Success"}},
      {TapticType::Warning, {"Warning"}},         {TapticType::Failure, {"Failure"}},
      {TapticType::LightImpact, {"LightImpact"}}, {TapticType::MediumImpact, {"MediumImpact"}},
      {TapticType::HeavyImpact, {"HeavyImpact"}}, {TapticType::RigidImpact, {"RigidImpact"}},
      {TapticType::SoftImpact, {"SoftImpact"}},   {TapticType::None, {}},
      {static_cast<TapticType>(12), {}},  // past None counts as None
  };
  TapticManager* taptic = CreateTaptic();
  ASSERT_TRUE(PrefsContainer::IsUseHaptic());  // on by default
  for (const Case& c : cases) {
    SCOPED_TRACE(Engine::EnumName(c.type));
    // One component serves the whole table and the list only grows, so each case starts from an
    // empty one.
    haptics.clear();
    taptic->CallTaptic(c.type);
    EXPECT_EQ(haptics, c.played);
  }
}

TEST_F(TapticTest, DoesNothingWhileHapticsAreOff) {
  TapticManager* taptic = CreateTaptic();
  PrefsContainer::SetIsUseHaptic(false);
  taptic->CallTaptic(TapticType::MediumImpact);
  // Written straight to the store, past the setter, because the setter is only given true or false
  // here. The single empty check below covers both calls, the one with false and the one with 2.
  Engine::Prefs::Store().SetInt("IsUseHaptic", 2);  // only exactly 1 is on
  taptic->CallTaptic(TapticType::HeavyImpact);
  EXPECT_TRUE(haptics.empty());
  PrefsContainer::SetIsUseHaptic(true);
  taptic->CallTaptic(TapticType::LightImpact);
  EXPECT_EQ(haptics, std::vector<std::string>{"LightImpact"});
}

TEST_F(TapticTest, ADeviceWithoutPatternsVibratesPlainly) {
  Engine::Haptics::supported = false;
  CreateTaptic()->CallTaptic(TapticType::Success);
  EXPECT_EQ(haptics, std::vector<std::string>{"Vibrate"});
}

TEST_F(TapticTest, ASecondServiceRemovesItselfByTheEndOfTheFrame) {
  TapticManager* first = CreateTaptic();
  // Held in a Ref and not a raw pointer, since the object is gone after the frame and the test
  // must still be able to ask about it.
  Engine::Ref<TapticManager> second(CreateTaptic());
  EXPECT_EQ(TapticManager::Instance(), first);
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(TapticManager::Instance(), first);
  // The instance must not outlive its object: after the reset it reads null and not the address of
  // the destroyed component.
  World::Get().Reset();
  EXPECT_EQ(TapticManager::Instance(), nullptr);
}

}  // namespace
