/*
 * Checks the saved-progress layer: the properties of PrefsContainer, the text form of dates and
 * the game clock that runs on from a given start. Most tests use a fixture that puts an empty
 * memory store behind the properties, so a property can be set on one side and the raw key, type
 * and text read on the other. The table of keys drives the main test, and dates are compared both
 * as text and as UTC time with an offset. Store, log output, clock and engine time are
 * process-wide, so tests that change them put them back before they end.
 */
#include "core/prefs/date_format.h"
#include "core/prefs/game_clock.h"
#include "core/prefs/prefs_container.h"
#include "core/prefs/prefs_key.h"
#include "core/prefs/prefs_settings.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace Core;
using namespace std::chrono;

namespace {
// Starts a test on an empty store, which is what a fresh install looks like to the properties.
// Tests that touch PrefsContainer need this fixture, while tests of plain values use TEST.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Prefs::SetStore(std::make_unique<Engine::MemoryPrefs>()); }
  void TearDown() override { Engine::Prefs::SetStore(nullptr); }
};

// Builds a date from the wall-clock reading at the given offset, as a player would read it. Ticks
// are the fraction of the second in units of 100 ns, so 5'000'000 is half a second.
LocalDateTime At(int y, unsigned mo, unsigned d, int h, int mi, int s, int64_t ticks, int offsetMinutes) {
  LocalDateTime t;
  t.offsetMinutes = offsetMinutes;
  auto local = sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s) + Ticks(ticks);
  // The struct holds UTC, and local time is UTC plus the offset, so the offset is taken off:
  // 09:26:53 at +60 minutes becomes 08:26:53 UTC. The cast comes first so the result is counted in
  // ticks.
  t.utc = time_point_cast<Ticks>(local) - minutes(offsetMinutes);
  return t;
}
}  // namespace

namespace {

// Every stored progress key: the property that reads and writes it, the
// key's exact text in the store (an existing player's progress sits under
// it), the type it is stored as and what a fresh install reads. `written` is
// what the store holds after the property was set to `sample`.
struct KeyCase {
  const char* property;
  PrefsKey value;
  const char* key;
  Engine::PrefType type;
  std::string fresh;  // the property's value on a fresh install, as text
  // Returns text whatever the property's type is, so one loop can compare numbers, flags and
  // strings alike.
  std::function<std::string()> read;
  // The sample has to differ from the fresh value, or the last check of the table test fails. That
  // is why IsUseHaptic, true when fresh, is set to false.
  std::function<void()> setSample;
  std::string written;
};

std::string Text(int32_t value) { return std::to_string(value); }
// A flag's property value is spelled true or false here, while the store holds it as an Int with
// text 1 or 0. A row can therefore have "false" as its fresh value and "1" as its written one.
std::string Text(bool value) { return value ? "true" : "false"; }

const std::vector<KeyCase>& KeyTable() {
  using P = PrefsContainer;
  using T = Engine::PrefType;
  // Built on the first call and kept for the whole run, so the returned reference stays valid. The
  // string samples carry their own quotes to show that the property stores the text exactly as
  // given.
  static const std::vector<KeyCase> table = {
      {"Level", PrefsKey::Level, "Level", T::Int, "0", [] { return Text(P::Level()); }, [] { P::SetLevel(7); }, "7"},
      {"XP", PrefsKey::XP, "XP", T::Int, "0", [] { return Text(P::XP()); }, [] { P::SetXP(7); }, "7"},
      {"SelectedBowIndex", PrefsKey::SelectedBowIndex, "SelectedBowIndex", T::Int, "0",
       [] { return Text(P::SelectedBowIndex()); }, [] { P::SetSelectedBowIndex(7); }, "7"},
      {"IsUseHaptic", PrefsKey::IsUseHaptic, "IsUseHaptic", T::Int, "true", [] { return Text(P::IsUseHaptic()); },
       [] { P::SetIsUseHaptic(false); }, "0"},
      {"SelectedHandIndex", PrefsKey::SelectedHandIndex, "SelectedHandIndex", T::Int, "0",
       [] { return Text(P::SelectedHandIndex()); }, [] { P::SetSelectedHandIndex(7); }, "7"},
      {"SuperShootCount", PrefsKey::SuperShootCount, "SuperShootCount", T::Int, "0",
       [] { return Text(P::SuperShootCount()); }, [] { P::SetSuperShootCount(7); }, "7"},
      {"DailyRewardIndex", PrefsKey::DailyRewardIndex, "DailyRewardIndex", T::Int, "0",
       [] { return Text(P::DailyRewardIndex()); }, [] { P::SetDailyRewardIndex(7); }, "7"},
      {"LastDateClaimDailyReward", PrefsKey::LastDateClaimDailyReward, "LastDateClaimDailyReward", T::String, "",
       [] { return P::LastDateClaimDailyReward(); }, [] { P::SetLastDateClaimDailyReward("\"d\""); }, "\"d\""},
      {"LootKey", PrefsKey::LootKey, "LootKey", T::Int, "0", [] { return Text(P::LootKey()); },
       [] { P::SetLootKey(7); }, "7"},
      {"RandomIndexGiftType", PrefsKey::RandomIndexGiftType, "RandomIndexGiftType", T::Int, "0",
       [] { return Text(P::RandomIndexGiftType()); }, [] { P::SetRandomIndexGiftType(1); }, "1"},
      {"RateUsDateShow", PrefsKey::RateUsDateShow, "RateUsDateShow", T::String, "",
       [] { return P::RateUsDateShow(); }, [] { P::SetRateUsDateShow("\"d\""); }, "\"d\""},
      {"IsTutorialLootKey", PrefsKey::IsTutorialLootKey, "IsTutorialLootKey", T::Int, "false",
       [] { return Text(P::IsTutorialLootKey()); }, [] { P::SetIsTutorialLootKey(true); }, "1"},
  };
  return table;
}

}  // namespace

TEST_F(PrefsTest, EveryKeyHasItsExactNameTypeAndDefault) {
  // Adding a value to PrefsKey without a row here stops the test before the loop, so a new key
  // cannot go unchecked.
  ASSERT_EQ(KeyTable().size(), Engine::EnumCount<PrefsKey>()) << "a key without a row";
  for (const KeyCase& c : KeyTable()) {
    SCOPED_TRACE(c.property);
    // Each row gets its own empty store, because the comparison after the write expects the store
    // to hold one entry and nothing else.
    Engine::Prefs::SetStore(std::make_unique<Engine::MemoryPrefs>());
    EXPECT_EQ(Engine::EnumName(c.value), c.key) << "the value's name is the key";
    EXPECT_EQ(c.read(), c.fresh);
    EXPECT_TRUE(Engine::Prefs::Store().All().empty()) << "reading writes nothing";
    c.setSample();
    // Compares the whole content, so a second key written along the way or a changed storage type
    // fails as well as a wrong value.
    EXPECT_EQ(Engine::Prefs::Store().All(), (std::vector<Engine::PrefEntry>{{c.key, c.type, c.written}}));
    EXPECT_NE(c.read(), c.fresh) << "the property reads what it wrote";
  }
}

TEST_F(PrefsTest, FlagsReadTrueOnlyForExactlyOne) {
  auto& store = Engine::Prefs::Store();
  // IsUseHaptic reads true when its key is absent, so the false below comes from the stored 2 and
  // not from the default. A plain test for non-zero would read true.
  store.SetInt("IsUseHaptic", 2);
  EXPECT_FALSE(PrefsContainer::IsUseHaptic());
  store.SetInt("IsTutorialLootKey", 2);
  EXPECT_FALSE(PrefsContainer::IsTutorialLootKey());
}

TEST(PrefsKeys, TheKeysUsedWithTheStoreDirectly) {
  EXPECT_EQ(PrefsKeys::MasterVolume, "MasterVolume");
  EXPECT_EQ(PrefsKeys::SoundVolume, "SoundVolume");
  EXPECT_EQ(PrefsKeys::MusicVolume, "MusicVolume");
  EXPECT_EQ(PrefsKeys::TutorialStatePrefix, "TutorialState.");
  // The double n is part of the stored text. Correcting the spelling would leave values saved
  // under the old keys unread.
  EXPECT_EQ(PrefsKeys::OpennedPrefix, "IsOpenned");
  EXPECT_EQ(PrefsKeys::OpennedDailyPrefix, "IsOpennedDaily");
}

TEST(DateFormat, WritesTheStoredFormAndReadsItBack) {
  struct Case {
    LocalDateTime date;
    const char* text;
  };
  // The fraction loses its trailing zeros, so 5'000'000 ticks give .5, and with no ticks the point
  // goes too. An offset of -330 minutes becomes -05:30, and zero is written as +00:00. The quotes
  // belong to the stored text.
  const Case cases[] = {
      {At(2026, 3, 14, 9, 26, 53, 0, 60), "\"2026-03-14T09:26:53+01:00\""},
      {At(2026, 12, 1, 23, 59, 12, 5'000'000, -330), "\"2026-12-01T23:59:12.5-05:30\""},
      {At(2025, 1, 2, 0, 0, 0, 1234567, 0), "\"2025-01-02T00:00:00.1234567+00:00\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateFormat::Write(c.date), c.text);
    auto back = DateFormat::Read(c.text);
    // Stops here on a failed read, since the next line dereferences the optional.
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_EQ(*back, c.date) << c.text;
  }
}

TEST(DateFormat, TextThatIsNoDateReadsAsNoDate) {
  Engine::Log::SetStderr(false);
  // In order: empty text, no quotes, a day February does not have, hour 24, no offset, a point
  // without digits, text after the closing quote, and plain words.
  for (const char* text : {"", "2026-03-14T09:26:53+01:00", "\"2026-02-30T09:26:53+01:00\"",
                           "\"2026-03-14T24:00:00+01:00\"", "\"2026-03-14T09:26:53\"", "\"2026-03-14T09:26:53.+01:00\"",
                           "\"2026-03-14T09:26:53+01:00\"x", "garbage"})
    EXPECT_FALSE(DateFormat::Read(text).has_value()) << text;
  Engine::Log::SetStderr(true);
}

TEST(PrefsRegistry, DefaultsAsSourceTextAndTheCustomList) {
  DynamicValue v;
  v.KeyType = PrefsEnum::Float;
  // One value object is reused for all four types, with KeyType set before the value each time.
  // GetValue writes a literal for that type: 0.5 becomes 0.5f, text gains quotes and true becomes
  // 1.
  v.Set(0.5f);
  EXPECT_EQ(v.GetValue(), "0.5f");
  v.KeyType = PrefsEnum::String;
  v.Set("hi");
  EXPECT_EQ(v.GetValue(), "\"hi\"");
  v.KeyType = PrefsEnum::Bool;
  v.Set(true);
  EXPECT_EQ(v.GetValue(), "1");
  v.KeyType = PrefsEnum::Int;
  v.Set(7);
  EXPECT_EQ(v.GetValue(), "7");

  PrefsSettingsManager registry;
  PrefsData data;
  data.KeyName = "Level";
  // Asked before the key is added, so the answer does not depend on the registry's list. Level is
  // also the name of a PrefsKey value; Unknown, tried at the end, is not.
  EXPECT_TRUE(data.IsInFile());
  data.AddKey(registry);
  EXPECT_TRUE(data.IsInCustomList);
  ASSERT_EQ(registry.Keys.size(), 1u);
  EXPECT_EQ(registry._editingKey.KeyName, "KeyName");
  data.RemoveKey(registry);
  EXPECT_TRUE(registry.Keys.empty());
  data.KeyName = "Unknown";
  EXPECT_FALSE(data.IsInFile());
}

// A stored level the game cannot use reads as the nearest one it can, with
// one warning however often it is read; the store keeps what it holds until
// the player finishes a level.
TEST_F(PrefsTest, AStoredLevelOutsideTheUsableRangeIsClampedWithOneWarning) {
  struct Case {
    int32_t stored;
    int32_t read;
  };
  // The rows sit on both sides of the upper limit: kMaxLevel is still read as it is, and one more
  // is the first value pulled back.
  const Case cases[] = {{-5, 0},
                        {std::numeric_limits<int32_t>::min(), 0},
                        {2147483647, PrefsContainer::kMaxLevel},
                        {PrefsContainer::kMaxLevel + 1, PrefsContainer::kMaxLevel},
                        {PrefsContainer::kMaxLevel, PrefsContainer::kMaxLevel},
                        {7, 7}};
  std::vector<std::string> warnings;
  int sink = Engine::Log::AddSink([&](Engine::LogLevel level, std::string_view text) {
    if (level == Engine::LogLevel::Warning) warnings.emplace_back(text);
  });
  Engine::Log::SetStderr(false);
  auto& store = Engine::Prefs::Store();
  for (const Case& c : cases) {
    warnings.clear();
    store.SetInt("Level", c.stored);
    // Three reads must give one warning between them. The next row stores another value and is
    // warned about again, so an earlier warning does not silence a new bad value.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PrefsContainer::Level(), c.read) << c.stored;
    EXPECT_EQ(store.GetInt("Level", 0), c.stored) << "reading rewrites nothing";
    if (c.read == c.stored) {
      EXPECT_TRUE(warnings.empty()) << c.stored;
    } else {
      ASSERT_EQ(warnings.size(), 1u) << c.stored;
      EXPECT_EQ(warnings[0], "the stored Level " + std::to_string(c.stored) + " is outside 0 to 999999; level index " +
                                 std::to_string(c.read) + " is played");
    }
  }
  store.SetInt("Level", -5);
  // The stored -5 reads as 0, so finishing that level writes 1. Counting on from the raw value
  // would have written -4.
  PrefsContainer::SetLevel(PrefsContainer::Level() + 1);
  EXPECT_EQ(store.GetInt("Level", 0), 1) << "progress writes on from the level played";
  // The sink refers to the local list of warnings, so it has to go before that list does.
  Engine::Log::RemoveSink(sink);
  Engine::Log::SetStderr(true);
}

TEST_F(PrefsTest, TheGameClockRunsOnWithRealTimeFromItsStartAndJumpsWhenAdvanced) {
  // Engine time is set by hand before Start, so the clock counts from 10. At 12.5 it has run 2.5
  // seconds, which takes 23:59:00 to 23:59:02.5.
  Engine::Time::unscaledTimeAsDouble = 10;
  const LocalDateTime start = At(2026, 12, 31, 23, 59, 0, 0, 60);
  GameClock::Start(start);
  EXPECT_EQ(GameClock::Now(), start);
  Engine::Time::unscaledTimeAsDouble = 12.5;
  EXPECT_EQ(GameClock::Now(), At(2026, 12, 31, 23, 59, 2, 5'000'000, 60));
  // From 23:59:02.5 on 31 December, 26 hours lead to 01:59:02.5 on 2 January, so the jump crosses
  // both midnight and the year.
  GameClock::Advance(hours(26));
  EXPECT_EQ(GameClock::Now(), At(2027, 1, 2, 1, 59, 2, 5'000'000, 60)) << "a jump keeps the running";
  Engine::Time::timeScale = 0;  // an advertisement on screen stops the game, not the clock
  Engine::Time::unscaledTimeAsDouble = 13.5;
  EXPECT_EQ(GameClock::Now(), At(2027, 1, 2, 1, 59, 3, 5'000'000, 60));

  // Clock and engine time are both reset, or later tests would begin with this start date and a
  // time scale of 0.
  GameClock::Reset();
  Engine::Time::Reset();
  const auto machine = DateFormat::MachineNow().utc;
  // The two times are read one after the other, so they may differ slightly; the five seconds
  // allow for a slow machine.
  EXPECT_LE(abs(GameClock::Now().utc - machine), seconds(5)) << "without a start it is the machine's time";
}

TEST_F(PrefsTest, ACommandLineDateIsTheStoredFormWithoutItsQuotes) {
  // An optional without a value equals no date, so a failed read fails this line without a
  // separate check.
  EXPECT_EQ(DateFormat::ReadIso("2026-12-31T23:30:00+01:00"), At(2026, 12, 31, 23, 30, 0, 0, 60));
  EXPECT_EQ(DateFormat::ReadIso("2026-03-14T09:26:53.5-04:30"), At(2026, 3, 14, 9, 26, 53, 5'000'000, -270));
  // The quoted form that Read requires is refused here. The others lack an offset, have a space in
  // place of the T, or name month 13.
  for (const char* bad : {"", "\"2026-12-31T23:30:00+01:00\"", "2026-12-31T23:30:00", "2026-12-31 23:30:00+01:00",
                          "2026-13-01T00:00:00+00:00"})
    EXPECT_FALSE(DateFormat::ReadIso(bad)) << bad;
}
