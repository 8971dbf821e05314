/*
 * Returns a fixed list built afresh on each call, partly through loadingFigures and generalNumber
 * and partly from literals.
 */
#include "game/GameTexts.h"

#include "game/garage/NumberText.h"
#include "game/scenes/LoadingScreen.h"

namespace game {

std::vector<std::pair<std::string, std::string>> composedTextSamples() {
    // The samples made by helpers follow a change in the helper by themselves; a literal such as
    // "КРУГ 2/3" must be edited here by hand when the text its behaviour composes changes.
    return {
        {"the loading screen", loadingFigures(kLoadingLabel3, 0.45f).text},
        {"the additive loading screen", loadingFigures(kLoadingLabel4, 0.45f).text},
        {"CharacterSelector's torque", generalNumber(160) + "-Engine Torque"},
        {"CharacterSelector's speed", generalNumber(165) + "-Km/h"},
        {"TriggerNumRacing's place", "3th-Place"},
        {"RaceStandings' lap", "КРУГ 2/3"},
        {"Speedometer's speed", "87 км/ч"},
        {"RecordsPanel's speed-test heading", "Тест скорости:"},
        {"RecordsPanel's speed unit", "км/ч"},
        {"RecordsPanel's race heading", "Гонка (время / круг):"},
        {"RecordsPanel's hunt heading", "Охота на зомби:"},
        {"RecordsPanel's wave", "волна"},
    };
}

}  // namespace game
