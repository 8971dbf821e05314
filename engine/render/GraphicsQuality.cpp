/*
 * Holds the chosen quality level within its range, with a version number that lets a reader notice
 * changes by comparing it with the last one seen.
 */
#include "engine/render/GraphicsQuality.h"

#include "engine/core/Events.h"
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {

GraphicsQuality::GraphicsQuality(Events* events, int level)
    : events_(events), level_(std::clamp(level, QualitySettings::kLowest, QualitySettings::kHighest)) {}

void GraphicsQuality::setLevel(int level, bool applyExpensiveChanges) {
    level = std::clamp(level, QualitySettings::kLowest, QualitySettings::kHighest);
    if (level == level_ && applyExpensiveChanges == applyExpensive_) return;
    bool changed = level != level_;
    level_ = level;
    applyExpensive_ = applyExpensiveChanges;
    ++version_;
    // Switching only applyExpensive_ bumps the version but emits nothing, since the level is the
    // same.
    if (changed && events_ && events_->listening()) events_->emit({{"event", "quality"}, {"level", level_}});
}

}  // namespace engine
