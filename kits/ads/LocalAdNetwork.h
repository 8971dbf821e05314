// The local stand-in for the advertising SDK: a runtime-wide service that serves
// interstitials of its own, so the game's advert pacing runs end to end with no network.
// Made by adSdk() (AdSdk.h); nothing else names it.
//
//  - initialize() checks the key (48 lowercase hexadecimal characters). A missing or
//    malformed key is reported in the listener's error list and adverts stay off. Only
//    interstitials are served; asking for any other type is reported as an error too.
//  - An interstitial is loaded kLoadSeconds after a good initialise, and again kLoadSeconds
//    after each one closes. Times are the runtime's unscaled time: adverts load while the
//    game is paused, and headless runs (fixed frame length) repeat exactly.
//  - show(kInterstitial, kShowInterstitial) puts a loaded interstitial up full screen and
//    pauses the game (time scale 0) while it is up. The front end draws it while
//    interstitialShowing() and calls closeInterstitial() when the player closes it; unclosed,
//    it closes itself kAutoCloseSeconds after it was shown (unscaled time, which runs on while
//    the game is paused). On closing, the time scale it found comes back, unless something
//    else changed the time scale meanwhile.
//  - hide() takes down nothing here: no banners are served, and an interstitial is closed
//    by the player.
//  - Every SDK call is reported on the runtime's events as
//    {"event":"ad","call":"initialize|isLoaded|show|hide","type":N}, N being the type (for
//    initialize, the set of types asked for). The key is never reported, logged or printed.
#pragma once

#include <string_view>

#include "engine/core/Service.h"
#include "kits/ads/AdSdk.h"

namespace engine {
class Runtime;
}

namespace kits::ads {

class LocalAdNetwork : public AdSdk, public engine::Service {
public:
    // Seconds (unscaled) from a good initialise, or from a close, until an interstitial is ready.
    static constexpr double kLoadSeconds = 0.5;
    // Seconds (unscaled) an interstitial stays up when no player closes it.
    static constexpr double kAutoCloseSeconds = 5.0;

    explicit LocalAdNetwork(engine::Runtime& runtime);

    void initialize(std::string_view appKey, int adTypes, InitListener& listener) override;
    bool isLoaded(int adType) override;
    void show(int adType, int showStyle) override;
    void hide(int adTypes) override;

    bool interstitialShowing() override;
    void closeInterstitial() override;
    // Interstitials put up since the start.
    int interstitialsShown() const { return shown_; }

    // Each frame: an unattended interstitial closes on time even when nobody asks.
    void update(float) override { catchUp(); }

private:
    enum class State { Off, Loading, Loaded, Showing };
    // Applies the changes that are due by now (loading done, an unattended advert closing).
    void catchUp();
    // Takes the interstitial down, gives the game back its time scale, and starts loading the
    // next one `loadFrom` on.
    void close(double loadFrom);
    double now() const;
    void report(const char* call, int type) const;

    engine::Runtime& runtime_;
    State state_ = State::Off;
    // When Loading ends, or when an unattended Showing closes (unscaled seconds).
    double due_ = 0;
    // The time scale found when the interstitial went up.
    float pausedScale_ = 1;
    int shown_ = 0;
};

}  // namespace kits::ads
