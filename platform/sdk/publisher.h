#pragma once
// The publisher's SDK: advertisements and the game events the publisher
// wants to hear about. It runs on a local provider (PublisherSettings) that
// fills loads by the engine's seeded generator, so runs replay exactly.
//
// Loads finish after the settings' delay of real time (at once when it is 0).
// A full-screen advertisement is shown by the host's presenter and lasts
// until the player closes it (CloseShown); with no presenter (headless) it is
// closed at once as fully watched. An advertisement is used up by showing it.
// With the settings' AutoLoad the SDK keeps interstitials and rewarded
// advertisements coming by itself: each is loaded by Initialize, again after
// one of its kind closed, and again after the retry delay when a load failed.
//
// Every step emits the trace event "ad" with kind ("banner",
// "interstitial", "rewarded"), action ("load", "loaded", "failed", "show",
// "reward", "closed", "hide") and placement (empty for loads). The game
// events emit "analytics" with name and params.
#include "platform/engine/enum.h"
#include "platform/engine/event.h"
#include "platform/sdk/publisher_settings.h"

#include <string>
#include <vector>

namespace Engine {

enum class AdKind { Banner, Interstitial, Rewarded };
TW_ENUM(AdKind, Banner, Interstitial, Rewarded)
// "banner", "interstitial" or "rewarded", as the trace writes kinds.
std::string AdKindName(AdKind kind);


// The desktop host's stand-in for advertisement screens.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  // Puts a full-screen placeholder up; it stays until the host calls
  // Publisher::CloseShown() for the player.
  virtual void Show(AdKind kind, const std::string& placement) = 0;
  virtual void SetBannerVisible(bool visible, const std::string& placement) = 0;
};

namespace Publisher {

// Starts afresh with these settings: nothing loaded, no banner, nothing
// showing. Returns one line per value out of range; such a value is used as
// its nearest allowed one.
std::vector<std::string> Initialize(const PublisherSettings& settings);
// Not owned; null for none (headless). The host clears it before destroying it.
void SetPresenter(AdPresenter* presenter);

// Loading a kind that is loading or loaded already changes nothing; one
// waiting for its retry loads at once.
void Load(AdKind kind);
bool IsLoaded(AdKind kind);
// An interstitial or rewarded advertisement that is loaded, when no other is
// showing; false (and nothing happens) otherwise.
bool Show(AdKind kind, const std::string& placement);
bool IsShowing();
// The player closed the placeholder. A rewarded advertisement rewards when
// it was up for the settings' show duration of real time.
void CloseShown();

// The banner appears once loaded (loading it if needed) and stays until hidden.
void ShowBanner(const std::string& placement);
void HideBanner();
bool IsBannerVisible();

inline Event<AdKind> OnLoaded;
inline Event<AdKind, const std::string&> OnLoadFailed;  // kind, reason
inline Event<AdKind, const std::string&> OnShown;       // kind, placement
inline Event<AdKind, const std::string&> OnClosed;      // kind, placement
inline Event<const std::string&> OnRewarded;            // placement

// Game events.
// A level is named by its id text; `measureFps` asks the SDK to measure the
// frame rate while it runs. Skins, the level's kind, the result and the
// change conditions are the game's own names.
struct LevelInfo {
  std::string levelId;
  std::string bow, hands, gameType;
};
void LevelStart(const LevelInfo& level, bool measureFps);
void LevelFinished(const LevelInfo& level, const std::string& result, const std::string& reason,
                   const std::string& enemy);
void AdOffer(AdKind kind, const std::string& placement);  // the game offered an advertisement
void BowUnlock(const std::string& bow, int level, const std::string& changeCondition);
void HandsUnlock(const std::string& hands, int level, const std::string& changeCondition);
void RankUnlock(int rank, int level, const std::string& changeCondition);
void RateUs(int stars);  // 0 when the player declined

// Moves loads and the watched time of a shown advertisement on by `seconds`
// of real time (the frame hook of InstallSdk calls it).
void Advance(double seconds);

}  // namespace Publisher

}  // namespace Engine
