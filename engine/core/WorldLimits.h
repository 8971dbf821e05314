// The bounds of a world the game simulates in single precision. Beyond them Bullet's sums
// overflow into infinity and NaN, so scene data and the console refuse values past them, with
// the range in the message.
#pragma once

namespace engine::world {

// Metres from the origin on each axis an object may be placed at (float steps stay under a
// centimetre out there).
inline constexpr double kExtent = 100000;
// An object's scale on each axis, its parents' scales included.
inline constexpr double kMaxScale = 10000;
// A collider's size, radius or height and its centre's offset, in metres.
inline constexpr double kMaxSize = 10000;
// A body's velocity on each axis, metres per second (3,600 km/h).
inline constexpr double kMaxSpeed = 1000;
// A body's mass in kilograms: a gram to a thousand tonnes.
inline constexpr double kMinMass = 0.001;
inline constexpr double kMaxMass = 1e6;
// Linear and angular drag.
inline constexpr double kMaxDrag = 1000;

}  // namespace engine::world
