// The tags this game's scene data gives its player's bodies. The engine's chase camera and
// the shooter kit know none of them: registering the game's behaviours hands them in.
#pragma once

#include <string_view>

namespace game::tags {

inline constexpr std::string_view kCar = "Player";      // the player's car
inline constexpr std::string_view kWalker = "Player1";  // the walking player

}  // namespace game::tags
