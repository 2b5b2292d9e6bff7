#include "core/prefs/date_format.h"
#include "core/prefs/prefs_key.h"
#include "core/prefs/prefs_settings.h"
#include "platform/engine/log.h"
#include "platform/prefs/prefs.h"

#include <gtest/gtest.h>

using namespace Core;
using namespace std::chrono;

namespace {
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Prefs::SetStore(std::make_unique<Engine::MemoryPrefs>()); }
  void TearDown() override { Engine::Prefs::SetStore(nullptr); }
};

LocalDateTime At(int y, unsigned mo, unsigned d, int h, int mi, int s, int64_t ticks, int offsetMinutes) {
  LocalDateTime t;
  t.offsetMinutes = offsetMinutes;
  auto local = sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s) + Ticks(ticks);
  t.utc = time_point_cast<Ticks>(local) - minutes(offsetMinutes);
  return t;
}
}  // namespace

TEST_F(PrefsTest, AFreshInstallReadsTheDefaults) {
  EXPECT_EQ(PrefsContainer::Level(), 0);
  EXPECT_EQ(PrefsContainer::XP(), 0);
  EXPECT_EQ(PrefsContainer::SelectedBowIndex(), 0);
  EXPECT_EQ(PrefsContainer::SelectedHandIndex(), 0);
  EXPECT_TRUE(PrefsContainer::IsUseHaptic());
  EXPECT_EQ(PrefsContainer::SuperShootCount(), 0);
  EXPECT_EQ(PrefsContainer::LootKey(), 0);
  EXPECT_FALSE(PrefsContainer::IsTutorialLootKey());
  EXPECT_EQ(PrefsContainer::LastDateClaimDailyReward(), "");
  EXPECT_EQ(PrefsContainer::RateUsDateShow(), "");
  EXPECT_TRUE(Engine::Prefs::Store().All().empty()) << "reading writes nothing";
}

TEST_F(PrefsTest, EachPropertyUsesTheKeyOfItsName) {
  PrefsContainer::SetLevel(4);
  PrefsContainer::SetSuperShootCount(3);
  PrefsContainer::SetRateUsDateShow("x");
  PrefsContainer::SetIsTutorialLootKey(true);
  auto& store = Engine::Prefs::Store();
  EXPECT_EQ(store.GetInt("Level", -1), 4);
  EXPECT_EQ(store.GetInt("SuperShootCount", -1), 3);
  EXPECT_EQ(store.GetString("RateUsDateShow", ""), "x");
  EXPECT_EQ(store.GetInt("IsTutorialLootKey", -1), 1);
  // Booleans read true only for exactly 1.
  store.SetInt("IsUseHaptic", 2);
  EXPECT_FALSE(PrefsContainer::IsUseHaptic());
  store.SetInt("IsTutorialLootKey", 2);
  EXPECT_FALSE(PrefsContainer::IsTutorialLootKey());
}

TEST(DateFormat, WritesTheStoredFormAndReadsItBack) {
  struct Case {
    LocalDateTime date;
    const char* text;
  };
  const Case cases[] = {
      {At(2026, 3, 14, 9, 26, 53, 0, 60), "\"2026-03-14T09:26:53+01:00\""},
      {At(2026, 12, 1, 23, 59, 12, 5'000'000, -330), "\"2026-12-01T23:59:12.5-05:30\""},
      {At(2025, 1, 2, 0, 0, 0, 1234567, 0), "\"2025-01-02T00:00:00.1234567+00:00\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateFormat::Write(c.date), c.text);
    auto back = DateFormat::Read(c.text);
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_EQ(*back, c.date) << c.text;
  }
}

TEST(DateFormat, TextThatIsNoDateReadsAsNoDate) {
  Engine::Log::SetStderr(false);
  for (const char* text : {"", "2026-03-14T09:26:53+01:00", "\"2026-02-30T09:26:53+01:00\"",
                           "\"2026-03-14T24:00:00+01:00\"", "\"2026-03-14T09:26:53\"", "\"2026-03-14T09:26:53.+01:00\"",
                           "\"2026-03-14T09:26:53+01:00\"x", "garbage"})
    EXPECT_FALSE(DateFormat::Read(text).has_value()) << text;
  Engine::Log::SetStderr(true);
}

TEST(PrefsRegistry, DefaultsAsSourceTextAndTheCustomList) {
  DynamicValue v;
  v.KeyType = PrefsEnum::Float;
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
