#include "game/platform/AdNetwork.h"

#include "engine/core/Runtime.h"
#include "kits/ads/AppKeySetting.h"

namespace game {

AdNetwork::AdNetwork(engine::Runtime* runtime) : sdk_(runtime ? &kits::ads::adSdk(*runtime) : nullptr) {}

void AdNetwork::initialize(int adTypes, kits::ads::InitListener& listener) {
    // Read at each initialise, so a key set while the game runs is used by the next scene.
    if (sdk_) sdk_->initialize(kits::ads::readAppKey(), adTypes, listener);
}

bool AdNetwork::isLoaded(int adType) const { return sdk_ && sdk_->isLoaded(adType); }

void AdNetwork::show(int adType, int showStyle) {
    if (sdk_) sdk_->show(adType, showStyle);
}

void AdNetwork::hide(int adTypes) {
    if (sdk_) sdk_->hide(adTypes);
}

}  // namespace game
