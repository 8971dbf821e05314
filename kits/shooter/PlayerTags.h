// The tags by which the shooter kit finds the player's bodies and view. They are the game's: it
// hands them in once (setPlayerTags) before its scenes load, and each new zombie and player
// health starts with them. Empty until then: a zombie chases nobody, a fallen player stands up
// where it lies, and every zombie is posed each frame as if near the view.
#pragma once

#include <string>

namespace kits::shooter {

struct PlayerTags {
    std::string walker;  // the walking player, whom zombies chase
    std::string car;     // the player's car, beside which a fallen player stands again
    std::string camera;  // the camera the player sees through; far zombies are posed less often
};

void setPlayerTags(PlayerTags tags);
const PlayerTags& playerTags();

}  // namespace kits::shooter
