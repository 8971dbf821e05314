/*
 * Waits for the start signal, then for the finish, and offers the elapsed game time once.
 */
#include "game/records/RaceRecords.h"

#include "engine/core/Registry.h"
#include "game/racing/AIDIFFICULT.h"
#include "game/records/RecordBook.h"

namespace game {

void RaceRecords::update() {
    if (done_) return;
    if (started_ < 0) {
        if (RaceClock::signalled(countdown.get())) started_ = time().time;
        return;
    }
    if (!RaceClock::finished(finishDisplay.get())) return;
    // Set before the level check, so a race without a level from 1 to 4 is also closed and not
    // looked at again.
    done_ = true;
    const int level = AIDIFFICULT::Difficult;
    if (level < 1 || level > 4) return;
    // Subtracted as doubles and only then narrowed, which keeps precision when game time is large.
    const float seconds = static_cast<float>(time().time - started_);
    PrefsStore store = prefs();
    records::offer(store, records::raceTimeKey(level), seconds);
    records::offer(store, records::raceLapKey(level), seconds);
}

void registerRaceRecords(engine::Registry& r) {
    r.add<RaceRecords>("RaceRecords")
        .field("countdown", &RaceRecords::countdown)
        .field("finishDisplay", &RaceRecords::finishDisplay);
}

}  // namespace game
