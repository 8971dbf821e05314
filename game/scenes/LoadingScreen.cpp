#include "game/scenes/LoadingScreen.h"

#include <cmath>
#include <cstdio>

namespace game {

std::string formatPercent(float percent) {
    double r = std::round(static_cast<double>(percent));  // halves away from zero
    if (!std::isfinite(r)) return "0%";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f%%", r == 0 ? 0.0 : r);
    return buf;
}

TimedSequence runLoadingScreen(engine::Behaviour* owner, AsyncOperation* handle, engine::Ref<engine::Image> bar,
                               engine::Ref<engine::Text> text, const char* label, int buildIndex) {
    co_await engine::WaitSeconds{1.0};
    *handle = SceneLoader(owner->runtime()).loadSceneAsync(buildIndex);
    while (!handle->isDone()) {
        float fraction = handle->progress() / 0.9f;
        if (bar) bar->setFillAmount(fraction);
        if (text) text->text = std::string(label) + formatPercent(fraction * 100.0f);
        co_await engine::WaitNextFrame{};
    }
}

}  // namespace game
