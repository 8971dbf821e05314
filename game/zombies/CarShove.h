// Keeps standing zombies from pinning the player's car or riding on it. A zombie is a
// kinematic capsule: a car that meets it too slowly to run it over would stop against it as
// against a post (and the hunt's zombies walk up to the car to reach the driver), and a
// capsule the car slid under would stand on its roof. So, before each physics step, a zombie
// that stands inside the car's solid boxes (grown by its radius), or on top of them, is put
// down beside the car, on the side it is nearer, where it walks on.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace game {

// The car's solid boxes in its own frame, merged into one.
struct CarFootprint {
    engine::Vec3 min, max;
    bool valid = false;
};
CarFootprint carFootprint(const engine::Object& car);

enum class CarContact {
    Clear,    // nowhere near the car's boxes
    Pressed,  // against or inside their sides, at the car's level
    Riding,   // feet above the car's underside, over its boxes
};

// How a standing character of `radius` with its feet at `feet` stands to the car, and, unless
// clear, where it is to go: beside the car, `gap` metres off, no higher than the car's
// underside, on the nearer side or, with `farSide`, on the other (when a wall stands on the
// nearer one).
CarContact placeBesideCar(engine::Vec3 feet, float radius, const engine::Object& car, const CarFootprint& box,
                          engine::Vec3& out, bool farSide = false, float gap = 0.05f);

}  // namespace game
