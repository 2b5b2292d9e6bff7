#pragma once
// How the local advertisement provider behaves: how often it has an
// advertisement to give, how long loading takes and how long the player must
// watch a rewarded one on the desktop placeholder, and whether it keeps the
// full-screen kinds loaded by itself.
#include "platform/engine/content.h"

namespace Engine {

class PublisherSettings : public Asset {
  TW_REFLECT(PublisherSettings, Asset)
 public:
  template <class V>
  void Reflect(V& v) {
    Asset::Reflect(v);
    v("BannerFillRate", BannerFillRate);
    v("InterstitialFillRate", InterstitialFillRate);
    v("RewardedFillRate", RewardedFillRate);
    v("LoadDelaySeconds", LoadDelaySeconds);
    v("ShowDurationSeconds", ShowDurationSeconds);
    v("AutoLoad", AutoLoad);
    v("RetryDelaySeconds", RetryDelaySeconds);
  }
  // The chance, 0 to 1, that a load finds an advertisement of the kind.
  float BannerFillRate = 1.0f;
  float InterstitialFillRate = 1.0f;
  float RewardedFillRate = 1.0f;
  float LoadDelaySeconds = 0.0f;     // real time from Load to loaded or failed
  float ShowDurationSeconds = 2.0f;  // watched this long, a rewarded one rewards
  // On: an interstitial and a rewarded advertisement are loaded at start,
  // again when one has been shown and closed, and again RetryDelaySeconds of
  // real time after a load that failed, as a publisher's SDK does by itself.
  bool AutoLoad = false;
  float RetryDelaySeconds = 5.0f;
};

}  // namespace Engine
