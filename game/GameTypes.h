// Registers every behaviour of the game (and of the layers below) with the registry.
#pragma once

namespace game {
void registerGameTypes();
}
