// The advertising SDK's interface: initialise it once per scene with the application key,
// the ad types to prepare and a listener; ask whether an advert of a type is loaded; show
// one; hide the visible ones of a type. Everything runs on the main thread. The game and the
// front ends reach adverts through this interface alone, and adSdk() is the one place that
// picks the SDK behind it.
//
// Codes are the SDK's own: ad types are bit flags, show styles a separate numbering.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Runtime;
}

namespace kits::ads {

// Ad types (bit flags).
inline constexpr int kInterstitial = 1;
inline constexpr int kBanner = 2;
// Show styles.
inline constexpr int kShowInterstitial = 1;

// Told once per initialise call that initialisation has ended, with a text for each thing
// that went wrong (empty when all went well). Called before initialise returns, so the
// listener need only outlive that call. The texts never hold the application key.
class InitListener {
public:
    virtual ~InitListener() = default;
    virtual void onInitializationFinished(const std::vector<std::string>& errors) = 0;
};

class AdSdk {
public:
    virtual ~AdSdk() = default;
    // `adTypes` is a set of ad-type flags to prepare. A refused key leaves adverts off.
    virtual void initialize(std::string_view appKey, int adTypes, InitListener& listener) = 0;
    // True when an advert of `adType` is ready to show now.
    virtual bool isLoaded(int adType) = 0;
    // Shows a loaded advert of `adType` in `showStyle`; does nothing when none is loaded.
    virtual void show(int adType, int showStyle) = 0;
    // Takes down the visible adverts of the types in `adTypes`.
    virtual void hide(int adTypes) = 0;

    // The front end's side: whether a full-screen interstitial is up (the front end draws it
    // and keeps the player's input from the game meanwhile), and the player closing it.
    virtual bool interstitialShowing() = 0;
    virtual void closeInterstitial() = 0;
};

// The runtime's advertising SDK, made on first use: the local stand-in (LocalAdNetwork).
AdSdk& adSdk(engine::Runtime& runtime);
// The runtime's advertising SDK if one was made, else null: for a front end that asks what
// to draw without starting one.
AdSdk* findAdSdk(engine::Runtime& runtime);

}  // namespace kits::ads
