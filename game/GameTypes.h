// Registers every behaviour of the game (and of the layers below) with the registry, and
// hands the game's player tags to the chase camera and the shooter kit.
#pragma once

namespace game {
void registerGameTypes();
}
