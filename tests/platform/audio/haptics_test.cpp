/*
 * Checks which pattern name a haptic request leaves in the trace, with and without support. The
 * fixture's listener turns a trace event into one line of event name and pattern, and the test
 * compares the collected lines with the one it expects. Listener and support flag are global, so
 * teardown puts both back.
 */
#include "platform/audio/haptics.h"
#include "platform/engine/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::HapticPattern;

class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Trace::SetListener([this](std::string_view event, const nlohmann::json& fields) {
      events.push_back(std::string(event) + " " + fields.at("pattern").get<std::string>());
    });
  }
  void TearDown() override {
    // The listener holds this fixture's address, so it has to go before the fixture does.
    Engine::Trace::SetListener({});
    Engine::Haptics::supported = true;
  }
  std::vector<std::string> events;
};

TEST_F(HapticsTest, EachPlayEmitsThePatternThatPlays) {
  struct Case {
    HapticPattern pattern;
    bool supported;
    const char* played;
  };
  const Case cases[] = {
      {HapticPattern::Selection, true, "Selection"},   {HapticPattern::HeavyImpact, true, "HeavyImpact"},
      {HapticPattern::SoftImpact, true, "SoftImpact"}, {HapticPattern::Vibrate, true, "Vibrate"},
      {HapticPattern::Success, false, "Vibrate"},      {HapticPattern::RigidImpact, false, "Vibrate"},
  };
  for (const auto& c : cases) {
    events.clear();
    Engine::Haptics::supported = c.supported;
    Engine::Haptics::Play(c.pattern);
    EXPECT_EQ(events, std::vector<std::string>{std::string("haptic ") + c.played});
  }
}

}  // namespace
