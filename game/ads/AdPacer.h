// Paces interstitial adverts: counts the occasions the scenes report (acionAd: a mode
// started, a race finished, a wave rewarded, a return to the garage) and asks for an
// interstitial on every 25th only. The count is kept in the store under "AdOccasions", so it
// runs on across scenes and runs of the game. A missed chance is not made up: when none is
// loaded at the 25th occasion the count starts again and the next try comes 25 later.
// ShowInter shows one at once when loaded, unpaced; HideBannerr hides banner adverts.
//
// Hooks: start() (its first frame) takes up the stored count (the scene data's `index` when
// none is stored) and initialises the advertising SDK for interstitials, with this pacer as
// the initialisation listener; the SDK's report, errors included, is ignored. No other hook
// runs; the operations are widget actions (and AdOccasion's report).
#pragma once

#include <string>
#include <vector>

#include "game/platform/AdNetwork.h"
#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class AdPacer : public GameBehaviour, public kits::ads::InitListener {
public:
    // Occasions counted since the last attempt to show an interstitial: the stored count, else
    // scene data (0 if unset).
    int index = 0;

    // Occasions per attempt.
    static constexpr int kPeriod = 25;

    void start() override;
    void onInitializationFinished(const std::vector<std::string>& errors) override;

    void acionAd();
    void ShowInter();
    void HideBannerr();

private:
    AdNetwork ads() const { return AdNetwork(runtime()); }
    void takeUpStoredCount();

    bool tookUpStoredCount_ = false;
};

void registerAdPacer(engine::Registry& r);

}  // namespace game
