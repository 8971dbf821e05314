#include "game/ads/AdPacer.h"

#include "engine/core/Registry.h"

namespace game {

void AdPacer::start() { ads().initialize(AdNetwork::kInterstitial, *this); }

// Adverts that fail to initialise simply never load; there is nothing to tell the player.
void AdPacer::onInitializationFinished(const std::vector<std::string>&) {}

void AdPacer::acionAd() {
    // Past the period the count is reset below anyway; not adding keeps a huge preset from
    // overflowing.
    if (index < kPeriod) ++index;
    if (index < kPeriod) return;
    AdNetwork network = ads();
    if (network.isLoaded(AdNetwork::kInterstitial))
        network.show(AdNetwork::kInterstitial, AdNetwork::kShowInterstitial);
    index = 0;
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
