// The graphics quality level the game has chosen (0 fastest .. 5 finest), kept as a runtime
// service so behaviours can change it in every mode; the windowed front end's scene renderer
// applies it to the GPU from the next frame. Headless runs keep and report it all the same.
#pragma once

#include "engine/core/Service.h"

namespace engine {

class Events;

class GraphicsQuality : public Service {
public:
    // `events` (may be null) hears {"event":"quality","level":N} on each change.
    explicit GraphicsQuality(Events* events = nullptr, int level = 3);

    int level() const { return level_; }
    // Clamped to 0..5. With `applyExpensiveChanges` false the settings that reallocate GPU
    // memory (multisampling, resolution scale, shadow map size) stay as they were.
    void setLevel(int level, bool applyExpensiveChanges = true);
    bool applyExpensiveChanges() const { return applyExpensive_; }
    // The player's shadows switch: off, no light casts shadows, whatever its own setting.
    bool shadowsAllowed() const { return shadowsAllowed_; }
    void setShadowsAllowed(bool on) { shadowsAllowed_ = on; }
    // Bumps on every setLevel that changes something.
    unsigned version() const { return version_; }

private:
    Events* events_;
    int level_;
    bool applyExpensive_ = true;
    bool shadowsAllowed_ = true;
    unsigned version_ = 0;
};

}  // namespace engine
