/*
 * Simulates advertisement loading and showing with one slot per kind, at most one full-screen
 * advertisement and a separate banner, all in one shared state. Load starts a slot's countdown,
 * Advance runs it down and FinishLoad decides between loaded and failed. Show empties a loaded
 * slot and fills `shown`, which Finish clears when the advertisement closes. Event handlers run in
 * the middle of these steps and may call back in, so state is changed before the matching event is
 * raised. Initialize comes first, as it sets the rates and delays the rest reads; the game event
 * calls at the end only write to the trace.
 */
#include "platform/sdk/publisher.h"

#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/trace.h"

#include <array>
#include <limits>
#include <optional>
#include <sstream>

namespace Engine {

std::string AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
  }
  return EnumName(kind);
}

namespace Publisher {

namespace {

// A slot goes from Empty to Loading, then to Loaded or, after a failure, to Empty or Retrying.
// `remaining` has a meaning only while Loading or Retrying.
struct Slot {
  // Retrying: an automatic load waits to try again after a failed one.
  enum class State { Empty, Loading, Loaded, Retrying } state = State::Empty;
  double remaining = 0.0;  // of the load or of the wait before the retry
};

// The full-screen advertisement now up. `watched` counts real seconds added by Advance and decides
// the reward in CloseShown.
struct Shown {
  AdKind kind;
  std::string placement;
  double watched = 0.0;
};

struct PublisherState {
  PublisherSettings settings;
  std::array<Slot, 3> slots;
  std::optional<Shown> shown;
  // Wanted is the game's request, visible is what is on screen. They differ while a requested
  // banner is still loading or after its load failed.
  bool bannerWanted = false;
  bool bannerVisible = false;
  std::string bannerPlacement;
  AdPresenter* presenter = nullptr;

  // Leaves the settings and the presenter alone, so a presenter set before Initialize stays in
  // use.
  void Clear() {
    slots = {};
    shown.reset();
    bannerWanted = bannerVisible = false;
    bannerPlacement.clear();
  }
};

PublisherState& S() {
  static PublisherState state;
  return state;
}

// The enum value is the index: Banner 0, Interstitial 1, Rewarded 2. A new kind needs a larger
// `slots` array.
Slot& SlotOf(AdKind kind) { return S().slots[size_t(kind)]; }

float FillRate(AdKind kind) {
  const PublisherSettings& s = S().settings;
  switch (kind) {
    case AdKind::Banner: return s.BannerFillRate;
    case AdKind::Interstitial: return s.InterstitialFillRate;
    case AdKind::Rewarded: return s.RewardedFillRate;
  }
  return 0.0f;
}

void TraceAd(AdKind kind, const char* action, const std::string& placement = "") {
  Trace::Emit("ad", {{"kind", AdKindName(kind)}, {"action", action}, {"placement", placement}});
}

// Shares the trace event name "analytics" with the Analytics calls, but writes nothing to their
// file and works without Analytics::Initialize.
void TraceGameEvent(const char* name, nlohmann::json params) {
  Trace::Emit("analytics", {{"name", name}, {"params", std::move(params)}});
}

// Certain outcomes draw nothing from the generator, so that with the usual
// settings advertisements leave the game's random sequence alone.
bool Fills(AdKind kind) {
  const float rate = FillRate(kind);
  if (rate >= 1.0f) return true;
  if (rate <= 0.0f) return false;
  return Random::Value() < rate;
}

void DisplayBanner() {
  PublisherState& s = S();
  // Both ShowBanner and the end of a load come here; a banner already up is not announced twice.
  if (s.bannerVisible) return;
  s.bannerVisible = true;
  TraceAd(AdKind::Banner, "show", s.bannerPlacement);
  if (s.presenter) s.presenter->SetBannerVisible(true, s.bannerPlacement);
  OnShown(AdKind::Banner, s.bannerPlacement);
}

// The kinds the SDK keeps loaded by itself when the settings ask it to.
bool LoadsByItself(AdKind kind) { return S().settings.AutoLoad && kind != AdKind::Banner; }

void FinishLoad(AdKind kind) {
  Slot& slot = SlotOf(kind);
  if (!Fills(kind)) {
    slot.state = Slot::State::Empty;
    // Only the automatically loaded kinds wait for another try. A banner that fails stays Empty
    // until someone calls Load or ShowBanner again.
    if (LoadsByItself(kind)) {
      slot.state = Slot::State::Retrying;
      slot.remaining = S().settings.RetryDelaySeconds;
    }
    TraceAd(kind, "failed");
    OnLoadFailed(kind, "no advertisement to fill the request");
    return;
  }
  slot.state = Slot::State::Loaded;
  TraceAd(kind, "loaded");
  OnLoaded(kind);
  // Read after the handlers ran, so a HideBanner during the load or from OnLoaded still keeps the
  // banner down.
  if (kind == AdKind::Banner && S().bannerWanted) DisplayBanner();
}

void Finish(bool watchedInFull) {
  // Copied out and cleared before any event, so handlers see IsShowing() false and may show the
  // next advertisement. The reward is raised before the close.
  const Shown shown = std::move(*S().shown);
  S().shown.reset();
  if (shown.kind == AdKind::Rewarded && watchedInFull) {
    TraceAd(shown.kind, "reward", shown.placement);
    OnRewarded(shown.placement);
  }
  TraceAd(shown.kind, "closed", shown.placement);
  OnClosed(shown.kind, shown.placement);
  // Does nothing if an OnClosed handler has already started or finished this load.
  if (LoadsByItself(shown.kind)) Load(shown.kind);
}

struct Allowed {
  float lo, hi;
  const char* expected;
};
constexpr Allowed kRate{0.0f, 1.0f, "a number from 0 to 1"};
// Infinity itself is within the range and accepted; a load given that delay never finishes through
// Advance.
constexpr Allowed kSeconds{0.0f, std::numeric_limits<float>::infinity(), "seconds, 0 or more"};

// Takes `value` into `field`, or its nearest allowed value with a line in
// `problems` naming the settings file and field.
void Take(const PublisherSettings& from, const char* name, float value, Allowed allowed, float& field,
          std::vector<std::string>& problems) {
  // For a rate, 1.5 becomes 1 and -0.2 becomes 0, each with a line in `problems`; 0.3 is taken as
  // it is.
  field = value >= allowed.lo && value <= allowed.hi ? value : value > allowed.hi ? allowed.hi : allowed.lo;
  if (field == value) return;  // NaN equals nothing: it is reported and read as the lower bound
  std::ostringstream line;
  line << (from.path().empty() ? "PublisherSettings" : from.path()) << ": " << name << ": expected "
       << allowed.expected << ", not " << value;
  problems.push_back(line.str());
}

}  // namespace

std::vector<std::string> Initialize(const PublisherSettings& settings) {
  PublisherState& s = S();
  s.Clear();
  PublisherSettings& own = s.settings;
  std::vector<std::string> problems;
  Take(settings, "BannerFillRate", settings.BannerFillRate, kRate, own.BannerFillRate, problems);
  Take(settings, "InterstitialFillRate", settings.InterstitialFillRate, kRate, own.InterstitialFillRate, problems);
  Take(settings, "RewardedFillRate", settings.RewardedFillRate, kRate, own.RewardedFillRate, problems);
  Take(settings, "LoadDelaySeconds", settings.LoadDelaySeconds, kSeconds, own.LoadDelaySeconds, problems);
  Take(settings, "ShowDurationSeconds", settings.ShowDurationSeconds, kSeconds, own.ShowDurationSeconds, problems);
  Take(settings, "RetryDelaySeconds", settings.RetryDelaySeconds, kSeconds, own.RetryDelaySeconds, problems);
  own.AutoLoad = settings.AutoLoad;
  // Runs after all settings are taken, because Load reads the delay and the fill rate. With a
  // delay of 0 OnLoaded or OnLoadFailed fires inside this call, so handlers must be attached
  // before it.
  for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded})
    if (LoadsByItself(kind)) Load(kind);
  return problems;
}

void SetPresenter(AdPresenter* presenter) { S().presenter = presenter; }

void Load(AdKind kind) {
  Slot& slot = SlotOf(kind);
  // A Retrying slot passes this check, so a call from the game cuts the wait short.
  if (slot.state == Slot::State::Loading || slot.state == Slot::State::Loaded) return;
  slot.state = Slot::State::Loading;
  slot.remaining = S().settings.LoadDelaySeconds;
  TraceAd(kind, "load");
  // With no delay the result is known before Load returns, and its events have already fired.
  if (slot.remaining <= 0.0) FinishLoad(kind);
}

bool IsLoaded(AdKind kind) { return SlotOf(kind).state == Slot::State::Loaded; }

bool Show(AdKind kind, const std::string& placement) {
  PublisherState& s = S();
  if (kind == AdKind::Banner) {
    Log::Error("Publisher: banners show through ShowBanner, not Show (placement \"" + placement + "\")");
    return false;
  }
  if (s.shown || !IsLoaded(kind)) {
    Log::Warning("Publisher: no " + AdKindName(kind) + " advertisement to show for \"" + placement + "\" (" +
                 (s.shown ? "another is showing" : "none loaded") + ")");
    return false;
  }
  // The slot is emptied before OnShown, so a handler may load the next advertisement while this
  // one is up. `shown` is set by then too, which lets a handler close it.
  SlotOf(kind).state = Slot::State::Empty;
  s.shown = Shown{kind, placement};
  TraceAd(kind, "show", placement);
  OnShown(kind, placement);
  if (!S().shown) return true;  // a handler closed it already
  if (s.presenter)
    s.presenter->Show(kind, placement);
  else
    Finish(true);
  return true;
}

bool IsShowing() { return S().shown.has_value(); }

void CloseShown() {
  PublisherState& s = S();
  // With a show duration of 2, four frames of 0.5 seconds reach 2.0 and count as watched in full;
  // three give 1.5 and do not. Without anything showing the call does nothing.
  if (s.shown) Finish(s.shown->watched >= s.settings.ShowDurationSeconds);
}

void ShowBanner(const std::string& placement) {
  PublisherState& s = S();
  s.bannerWanted = true;
  s.bannerPlacement = placement;
  // If the banner is already loading, Load changes nothing and `bannerWanted` brings it up when
  // the load finishes.
  if (IsLoaded(AdKind::Banner))
    DisplayBanner();
  else
    Load(AdKind::Banner);
}

void HideBanner() {
  PublisherState& s = S();
  // Cleared even when no banner is visible, to cancel one still loading. The slot stays Loaded, so
  // the next ShowBanner needs no new load.
  s.bannerWanted = false;
  if (!s.bannerVisible) return;
  s.bannerVisible = false;
  TraceAd(AdKind::Banner, "hide", s.bannerPlacement);
  if (s.presenter) s.presenter->SetBannerVisible(false, s.bannerPlacement);
}

bool IsBannerVisible() { return S().bannerVisible; }

void Advance(double seconds) {
  PublisherState& s = S();
  // Added before the loads move on, so an advertisement shown by a handler below starts at 0
  // seconds watched.
  if (s.shown) s.shown->watched += seconds;
  for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
    Slot& slot = SlotOf(kind);
    if (slot.state != Slot::State::Loading && slot.state != Slot::State::Retrying) continue;
    slot.remaining -= seconds;
    // Time past the end is not carried over: with 0.01 seconds left, a frame of 0.1 ends the wait
    // and the load that follows still takes its full delay.
    if (slot.remaining > 0.0) continue;
    if (slot.state == Slot::State::Loading) {
      FinishLoad(kind);
    } else {
      slot.state = Slot::State::Empty;
      // With no load delay this may fail at once and set Retrying again. The loop has moved past
      // this kind by then, so it makes one attempt per Advance even with a retry delay of 0.
      Load(kind);
    }
  }
}

void LevelStart(const LevelInfo& level, bool measureFps) {
  // `measureFps` is passed on as the flag "fps", not as a frame rate.
  TraceGameEvent("level_start", {{"level", level.levelId},
                                 {"fps", measureFps},
                                 {"bow", level.bow},
                                 {"hands", level.hands},
                                 {"type", level.gameType}});
}
void LevelFinished(const LevelInfo& level, const std::string& result, const std::string& reason,
                   const std::string& enemy) {
  TraceGameEvent("level_finished", {{"level", level.levelId},
                                    {"result", result},
                                    {"reason", reason},
                                    {"enemy", enemy},
                                    {"bow", level.bow},
                                    {"hands", level.hands},
                                    {"type", level.gameType}});
}
void AdOffer(AdKind kind, const std::string& placement) {
  TraceGameEvent("ad_offer", {{"kind", AdKindName(kind)}, {"placement", placement}});
}
void BowUnlock(const std::string& bow, int level, const std::string& changeCondition) {
  TraceGameEvent("bow_unlock", {{"bow", bow}, {"level", level}, {"condition", changeCondition}});
}
void HandsUnlock(const std::string& hands, int level, const std::string& changeCondition) {
  TraceGameEvent("hands_unlock", {{"hands", hands}, {"level", level}, {"condition", changeCondition}});
}
void RankUnlock(int rank, int level, const std::string& changeCondition) {
  TraceGameEvent("rank_unlock", {{"rank", rank}, {"level", level}, {"condition", changeCondition}});
}
void RateUs(int stars) { TraceGameEvent("rate_us", {{"stars", stars}}); }

}  // namespace Publisher

}  // namespace Engine
