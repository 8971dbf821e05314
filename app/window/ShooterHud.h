// What the player sees on foot, over the scene and under the widgets: a crosshair where the
// gun points now (red over a zombie), each shot's muzzle flash and tracer, an impact and a hit
// marker when a round strikes a zombie, a puff where a miss lands, the magazine and reserve
// counter (a bar fills while reloading), the walker's health bar, and the get-in key (E
// unless rebound) beside the get-in button ("Sest") while that button shows. It reads the game after each frame and
// keeps only its fading effects; at the wheel it draws nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

struct ImDrawList;

namespace engine {
class Runtime;
}

namespace kits::shooter {
class Weapon;
}

namespace app {

class WidgetFonts;

class ShooterHud {
public:
    // Takes the shots fired since the last call, ages the effects by `seconds` and draws.
    void paint(ImDrawList& list, engine::Runtime& rt, engine::Vec2 screen, const WidgetFonts& fonts, float seconds);

    // The name of the key that gets in (the player may rebind it), shown beside the button.
    void setGetInKey(std::string name) { getInKey_ = std::move(name); }

    // Where the crosshair was drawn last (drawable pixels), while the walker is on foot.
    const std::optional<engine::Vec2>& crosshair() const { return crosshair_; }
    // Rounds seen striking a zombie (each gave a hit marker), and misses (each gave a puff).
    int hitsShown() const { return hitsShown_; }
    int missesShown() const { return missesShown_; }

private:
    std::string getInKey_ = "E";
    enum class Kind { Flash, Tracer, Impact, Puff, HitMarker };
    struct Effect {
        Kind kind;
        engine::Vec3 from, to;
        float age = 0, life = 0;
    };
    void takeShots(kits::shooter::Weapon& weapon, engine::Vec3 muzzle, engine::Vec3 direction);

    std::vector<Effect> effects_;
    engine::Ref<kits::shooter::Weapon> weapon_;
    int shotsSeen_ = 0;
    int hitsShown_ = 0, missesShown_ = 0;
    std::optional<engine::Vec2> crosshair_;
};

}  // namespace app
