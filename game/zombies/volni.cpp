/*
 * On start, launches a timed sequence that waits and then hides the behaviour's own object.
 */
#include "game/zombies/volni.h"

#include "engine/core/Registry.h"

namespace game {

void volni::start() { startSequence(startwave()); }

TimedSequence volni::startwave() {
    co_await wait(2.0);
    object().hide();
}

void registervolni(engine::Registry& r) { r.add<volni>("volni"); }

}  // namespace game
