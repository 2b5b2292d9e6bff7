#pragma once
// The advertising manager on a bare world, over the publisher's local
// provider with a placeholder presenter: a full-screen advertisement stays
// on screen until the test closes it, so the time scale can be read while
// it shows. Fixed frames of 1/60 s; the build's development switch is set
// by each test and put back afterwards.
#include "core/prefs/prefs_container.h"
#include "game/services/advertising_manager.h"
#include "hosts/app.h"
#include "platform/engine/build.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/engine/trace.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"
#include "platform/sdk/publisher.h"
#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace AdsTests {

using Lines = std::vector<std::string>;

// Keeps what it is asked to show on screen, as the desktop host does.
class HeldPresenter : public Engine::AdPresenter {
 public:
  void Show(Engine::AdKind, const std::string&) override {}
  void SetBannerVisible(bool, const std::string&) override {}
};

class AdsTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  struct Provider {
    bool fills = true;         // every load finds an advertisement, or none does
    float loadSeconds = 0.0f;  // real time a load takes
    float watchSeconds = 0.0f; // watched this long, a rewarded one rewards
  };

  void SetUp() override {
    Engine::Log::SetStderr(false);
    App::InstallServices();
    Engine::World::Get().Reset();
    Engine::Prefs::SetStore(std::make_unique<Engine::MemoryPrefs>());
    Core::PrefsContainer::SetLevel(1);
    wasDevelopment_ = Engine::Build::isDevelopment;
    Engine::Build::isDevelopment = false;
    Engine::Trace::SetListener([this](std::string_view event, const nlohmann::json& f) {
      const bool onScreen = event == "ad" && f.at("kind") != "banner" && f.at("action") != "load" &&
                            f.at("action") != "loaded" && f.at("action") != "failed";
      if (onScreen)
        ads.push_back(f.at("kind").get<std::string>() + " " + f.at("action").get<std::string>() + " " +
                      f.at("placement").get<std::string>());
      if (event == "analytics" && f.at("name") == "ad_offer") offers.push_back(f.at("params").at("placement"));
    });
    Engine::Publisher::SetPresenter(&presenter_);
  }
  void TearDown() override {
    Engine::Publisher::SetPresenter(nullptr);
    Engine::World::Get().Reset();
    Tween::KillAll();
    Engine::Trace::SetListener({});
    Engine::Build::isDevelopment = wasDevelopment_;
    Engine::Prefs::SetStore(nullptr);
    Engine::Log::SetStderr(true);
  }

  // The SDK starts afresh and keeps both full-screen kinds loaded by itself.
  static void StartProvider(Provider p) {
    Engine::PublisherSettings settings;
    settings.InterstitialFillRate = settings.RewardedFillRate = p.fills ? 1.0f : 0.0f;
    settings.LoadDelaySeconds = p.loadSeconds;
    settings.ShowDurationSeconds = p.watchSeconds;
    settings.AutoLoad = true;
    ASSERT_TRUE(Engine::Publisher::Initialize(settings).empty());
  }
  // The manager as the start-up scene makes it, after its first frame.
  static Tarnwick::AdvertisingManager* StartManager() {
    auto* ads = Engine::World::Get().CreateObject("AdvertisingManager")->AddComponent<Tarnwick::AdvertisingManager>();
    Frames(1);
    return ads;
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) Engine::World::Get().RunFrame(kFrame);
  }
  static void Seconds(float seconds) { Frames(int(seconds / kFrame + 0.5f)); }

  Lines ads;     // the trace's full-screen steps on screen: "kind show|reward|closed placement"
  Lines offers;  // placements of the ad-offer events

 private:
  HeldPresenter presenter_;
  bool wasDevelopment_ = false;
};

}  // namespace AdsTests
