// The hunt's waves: shows the kill counter, watches for the current wave's quota and, on the
// first frame the counter reaches or passes it (25, 40, 60), shows the wave's reward and
// removes the wave's zombie group, once per wave. Two kills in one frame can take the counter
// past the quota without standing at it; that still completes the wave, so it cannot strand. The wave buttons start the
// next wave; the ammunition button only gets a sound (the purchase itself is WeaponAmmo's).
//
//   start()   the counter is set to 0.
//   update()  the three quota tests, then the counter display.
//
// The operations are widget actions and check no state: each does its steps when pressed.
#pragma once

#include <cstdint>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class OnOff : public GameBehaviour {
public:
    // Shows the kill counter every frame.
    engine::Ref<engine::Text> ZombieTEXT;
    // The current wave: 0, 1 or 2.
    int32_t zombievolna = 0;
    // The waves' rewards.
    engine::Ref<engine::Object> nagrada;
    engine::Ref<engine::Object> nagrada2;
    engine::Ref<engine::Object> nagrada3;
    // Shows the current wave's quota.
    engine::Ref<engine::Text> zombcounttext;
    // The waves' zombie groups: the first present from the start, the others hidden.
    engine::Ref<engine::Object> zombvolnaOBJ2;
    engine::Ref<engine::Object> zombvolnaOBJ1;
    engine::Ref<engine::Object> zombvolnaOBJ3;
    // The quota banners, each hidden 3 s after its wave starts.
    engine::Ref<engine::Object> Ubeite25zombi;
    engine::Ref<engine::Object> Ubeite40zombi;
    engine::Ref<engine::Object> Ubeite60zombi;
    // Wave-start sound, and the ammunition button's sounds.
    engine::Ref<engine::AudioSource> aud;
    engine::Ref<engine::AudioSource> aud2;
    engine::ClipRef krik;
    engine::ClipRef buyammo;
    engine::ClipRef faleaamo;

    // The first wave's banner; neither the counter nor the wave changes.
    void zombvvoln1();
    void zombivoln2();
    void zombivoln3();
    // The ammunition button's feedback: affordable at 700 or more. Changes nothing.
    void buyammoo();

    TimedSequence ub25();
    TimedSequence ub40();
    TimedSequence ub60();

    void start() override;
    void update() override;

private:
    // The records: game time the wave under way started.
    double waveStart_ = 0;
    void startWaveClock();
    // Whether each wave (0, 1, 2) has completed since it last started.
    bool completed_[3] = {false, false, false};
    // Waits 3 s, then hides the banner held in `banner` and plays the wave-start sound.
    TimedSequence hideBannerAfter3s(engine::Ref<engine::Object> OnOff::*banner);
};

void registerOnOff(engine::Registry& r);

}  // namespace game
