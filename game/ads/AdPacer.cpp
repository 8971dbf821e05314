#include "game/ads/AdPacer.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "game/state/Keys.h"

namespace game {

void AdPacer::start() {
    takeUpStoredCount();
    ads().initialize(AdNetwork::kInterstitial, *this);
}

void AdPacer::takeUpStoredCount() {
    // Once, and before the first occasion even when that comes ahead of start().
    if (tookUpStoredCount_) return;
    tookUpStoredCount_ = true;
    // A count from a damaged or hand-edited store is brought back into 0..24.
    if (prefs().hasKey(keys::AdOccasions)) index = std::clamp(prefs().getInt(keys::AdOccasions), 0, kPeriod - 1);
}

// Adverts that fail to initialise simply never load; there is nothing to tell the player.
void AdPacer::onInitializationFinished(const std::vector<std::string>&) {}

void AdPacer::acionAd() {
    takeUpStoredCount();
    // Past the period the count is reset below anyway; not adding keeps a huge preset from
    // overflowing.
    if (index < kPeriod) ++index;
    if (index >= kPeriod) {
        AdNetwork network = ads();
        if (network.isLoaded(AdNetwork::kInterstitial))
            network.show(AdNetwork::kInterstitial, AdNetwork::kShowInterstitial);
        index = 0;
    }
    prefs().setInt(keys::AdOccasions, index);
}

void AdPacer::ShowInter() {
    AdNetwork network = ads();
    if (network.isLoaded(AdNetwork::kInterstitial))
        network.show(AdNetwork::kInterstitial, AdNetwork::kShowInterstitial);
}

void AdPacer::HideBannerr() { ads().hide(AdNetwork::kBanner); }

void registerAdPacer(engine::Registry& r) {
    r.add<AdPacer>("AdPacer")
        .field("index", &AdPacer::index)
        .op("acionAd", &AdPacer::acionAd)
        .op("ShowInter", &AdPacer::ShowInter)
        .op("HideBannerr", &AdPacer::HideBannerr);
}

}  // namespace game
