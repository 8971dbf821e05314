// The garage's car selector: steps through the garage's cars (one shown at a time), shows the
// shown car's top speed and engine torque on two gauges and two texts, plays the step sound,
// sets the car's steering multiplier from a slider and starts its engine sound. It also starts
// the modes: StartGame0 stores the shown car's index under "selectedCharacter" and replaces
// the scene with scene 0 at once; StartGame and StartGame2..StartGame6 start the loading
// screen for scene 1 and 2..6 (a 1 s wait, then the bar and "ЗАГРУЗКА   " + percentage) and
// store the index right after, in the same call, so it is stored before any loading begins.
//
// One hook: on the first frame the figures are filled in for the car shown, with the engine
// fitted to it (the kit loaded its saved tuning when the car was shown), rather than the
// scene's placeholder texts. Everything else is a widget action. The figures are read from
// the vehicle kit's current player car, which in the garage is the car shown (each garage
// car registers as the player car the moment it is shown).
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/platform/GameBehaviour.h"

namespace engine {
class Registry;
}

namespace game {

class CharacterSelector : public GameBehaviour {
public:
    // The garage's cars, in the order of every level's car templates; exactly the one at
    // `selectedCharacter` is active (scene data sets both to agree).
    std::vector<engine::Ref<engine::Object>> characters;
    // Index into `characters` of the car shown.
    int selectedCharacter = 0;
    // Gauges of the top speed (km/h) and the engine torque; they clamp to their own range.
    engine::Ref<engine::Slider> slideKMH;
    engine::Ref<engine::Slider> slideTorque;
    // "<speed>-Km/h" and "<torque>-Engine Torque".
    engine::Ref<engine::Text> kmh;
    engine::Ref<engine::Text> Torque;
    // The step sound and the source that plays it.
    engine::Ref<engine::AudioSource> myFx;
    engine::ClipRef Dalee;

    // The loading screen: the load under way, the bar and its text.
    AsyncOperation asyncOperation;
    engine::Ref<engine::Image> loadbar;
    engine::Ref<engine::Text> bartxt;

    void NextCharacter();
    void PreviousCharacter();
    // Refreshes the figures (after an engine was installed).
    void buyengineupdate();

    void start() override;
    void next();
    void afjuststeer(float value);
    void on();

    void StartGame0();
    void StartGame();
    void StartGame2();
    void StartGame3();
    void StartGame4();
    void StartGame5();
    void StartGame6();

    TimedSequence WaitScene1();
    TimedSequence WaitScene2();
    TimedSequence WaitScene3();
    TimedSequence WaitScene4();
    TimedSequence WaitScene5();
    TimedSequence WaitScene6();

private:
    void showCar(int index);
    void storeCar();
    TimedSequence waitScene(int buildIndex);
};

void registerCharacterSelector(engine::Registry& r);

}  // namespace game
