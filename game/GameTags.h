// The tags this game's scene data gives the bodies its behaviours tell apart. The engine's
// chase camera and the shooter kit know none of them: registering the game's behaviours
// hands the player's in.
#pragma once

#include <string_view>

namespace game::tags {

inline constexpr std::string_view kCar = "Player";         // the player's car
inline constexpr std::string_view kWalker = "Player1";     // the walking player
inline constexpr std::string_view kOpponent = "AI";        // an opponent's car in a race
inline constexpr std::string_view kCamera = "MainCamera";  // the camera the player sees through

}  // namespace game::tags
