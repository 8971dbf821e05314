#include "kits/ads/LocalAdNetwork.h"

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "kits/ads/AppKeySetting.h"

namespace kits::ads {

LocalAdNetwork::LocalAdNetwork(engine::Runtime& runtime) : runtime_(runtime) {}

double LocalAdNetwork::now() const { return runtime_.time().unscaledTime; }

void LocalAdNetwork::report(const char* call, int type) const {
    const engine::Events& events = runtime_.events();
    if (events.listening()) events.emit({{"event", "ad"}, {"call", call}, {"type", type}});
}

void LocalAdNetwork::catchUp() {
    // An unattended advert closes at its due time and the next one loads from then on, so
    // the outcome does not depend on how often this is asked.
    if (state_ == State::Showing && now() >= due_) close(due_);
    if (state_ == State::Loading && now() >= due_) state_ = State::Loaded;
}

void LocalAdNetwork::initialize(std::string_view appKey, int adTypes, InitListener& listener) {
    report("initialize", adTypes);
    catchUp();
    std::vector<std::string> errors;
    if (appKey.empty()) {
        errors.push_back(std::string("no application key is set (") + kAppKeyVariable +
                         ", or \"appKey\" in $XDG_CONFIG_HOME/drivetown/ads.json)");
    } else if (!isWellFormedAppKey(appKey)) {
        errors.push_back("the application key is not 48 lowercase hexadecimal characters");
    }
    if (!errors.empty()) {
        state_ = State::Off;
        listener.onInitializationFinished(errors);
        return;
    }
    if (adTypes & kBanner) errors.push_back("banner adverts are not served by the local advertising network");
    if (int unknown = adTypes & ~(kInterstitial | kBanner))
        errors.push_back("unknown ad type flags " + std::to_string(unknown));
    if (adTypes == 0) errors.push_back("no ad types were asked for");
    // A second initialise (each scene does one) keeps what is loaded or showing.
    if ((adTypes & kInterstitial) && state_ == State::Off) {
        state_ = State::Loading;
        due_ = now() + kLoadSeconds;
    }
    listener.onInitializationFinished(errors);
}

bool LocalAdNetwork::isLoaded(int adType) {
    report("isLoaded", adType);
    catchUp();
    return adType == kInterstitial && state_ == State::Loaded;
}

void LocalAdNetwork::show(int adType, int showStyle) {
    report("show", adType);
    catchUp();
    if (adType != kInterstitial || showStyle != kShowInterstitial || state_ != State::Loaded) return;
    state_ = State::Showing;
    due_ = now() + kAutoCloseSeconds;
    pausedScale_ = runtime_.timeScale();
    runtime_.setTimeScale(0);
    ++shown_;
}

void LocalAdNetwork::hide(int adTypes) {
    report("hide", adTypes);
    catchUp();
}

bool LocalAdNetwork::interstitialShowing() {
    catchUp();
    return state_ == State::Showing;
}

void LocalAdNetwork::closeInterstitial() {
    catchUp();
    if (state_ == State::Showing) close(now());
}

void LocalAdNetwork::close(double loadFrom) {
    state_ = State::Loading;
    due_ = loadFrom + kLoadSeconds;
    // A scale set while the advert was up (the game's own pause or resume) stands.
    if (runtime_.timeScale() == 0) runtime_.setTimeScale(pausedScale_);
}

}  // namespace kits::ads
