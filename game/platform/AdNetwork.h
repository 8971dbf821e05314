// The game's view of the advertising SDK: initialise with the application key from the
// advertising kit's settings, ask whether an advert is loaded, show one, hide banners.
// Fetched afresh from the runtime at each use; with no runtime behind it (a scene still
// being built) every call does nothing and nothing reads as loaded.
#pragma once

#include "kits/ads/AdSdk.h"

namespace engine {
class Runtime;
}

namespace game {

class AdNetwork {
public:
    // The SDK's codes: ad types are bit flags, show styles a separate numbering.
    static constexpr int kInterstitial = kits::ads::kInterstitial;
    static constexpr int kBanner = kits::ads::kBanner;
    static constexpr int kShowInterstitial = kits::ads::kShowInterstitial;

    explicit AdNetwork(engine::Runtime* runtime);

    // Prepares the ad types in `adTypes`; `listener` is told the initialisation ended.
    void initialize(int adTypes, kits::ads::InitListener& listener);
    bool isLoaded(int adType) const;
    void show(int adType, int showStyle);
    void hide(int adTypes);

private:
    kits::ads::AdSdk* sdk_;
};

}  // namespace game
