// The loading sequence shared by the car selector, AsyncScene and LoadAdditive: wait 1 s,
// start a background replacing load of the target scene into the owner's handle field, then
// every frame, until the handle reads done, fill the bar with progress / 0.9 and write the
// label followed by that fraction as a whole percentage ("{0:0}%").
#pragma once

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/platform/GameBehaviour.h"

namespace game {

// Labels: three spaces after the word for the car selector and AsyncScene, four for
// LoadAdditive.
inline constexpr const char* kLoadingLabel3 = "ЗАГРУЗКА   ";
inline constexpr const char* kLoadingLabel4 = "ЗАГРУЗКА    ";

// `percent` rounded to a whole number, halves away from zero, followed by "%".
std::string formatPercent(float percent);
// What the bar and the text show for a load's progress: the fraction progress / 0.9
// (not clamped: the bar clamps its own fill) and the label followed by its percentage.
struct LoadingFigures {
    float fill;
    std::string text;
};
LoadingFigures loadingFigures(const char* label, float progress);

// `owner` owns the run and `handle` is one of its fields, read afresh at each check so that
// two runs on one object both follow the load started last.
TimedSequence runLoadingScreen(engine::Behaviour* owner, AsyncOperation* handle, engine::Ref<engine::Image> bar,
                               engine::Ref<engine::Text> text, const char* label, int buildIndex);

}  // namespace game
