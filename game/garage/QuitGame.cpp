/*
 * Passes a widget's quit action on to the runtime, and does nothing without one.
 */
#include "game/garage/QuitGame.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

namespace game {

void QuitGame::Quit() {
    if (runtime()) runtime()->requestQuit();
}

void registerQuitGame(engine::Registry& r) { r.add<QuitGame>("QuitGame").op("Quit", &QuitGame::Quit); }

}  // namespace game
