/*
 * Turns a background load's progress into a bar fill and a label. `runLoadingScreen` keeps the
 * handle in the owner's field and takes its figures from `loadingFigures` once a frame.
 */
#include "game/scenes/LoadingScreen.h"

#include <cmath>
#include <cstdio>

namespace game {

std::string formatPercent(float percent) {
    double r = std::round(static_cast<double>(percent));  // halves away from zero
    // NaN and infinity have no whole percentage to print.
    if (!std::isfinite(r)) return "0%";
    char buf[32];
    // A small negative such as -0.3 rounds to minus zero, which would print as "-0%".
    std::snprintf(buf, sizeof buf, "%.0f%%", r == 0 ? 0.0 : r);
    return buf;
}

LoadingFigures loadingFigures(const char* label, float progress) {
    // Progress 0.45 gives fraction 0.5 and "50%"; 0.9 gives a full bar.
    float fraction = progress / 0.9f;
    return {fraction, std::string(label) + formatPercent(fraction * 100.0f)};
}

TimedSequence runLoadingScreen(engine::Behaviour* owner, AsyncOperation* handle, engine::Ref<engine::Image> bar,
                               engine::Ref<engine::Text> text, const char* label, int buildIndex) {
    co_await engine::WaitSeconds{1.0};
    *handle = SceneLoader(owner->runtime()).loadSceneAsync(buildIndex);
    while (!handle->isDone()) {
        LoadingFigures shown = loadingFigures(label, handle->progress());
        if (bar) bar->setFillAmount(shown.fill);
        if (text) text->text = shown.text;
        // Gives the frame back to the engine; without it the loop would spin inside one frame.
        co_await engine::WaitNextFrame{};
    }
}

}  // namespace game
