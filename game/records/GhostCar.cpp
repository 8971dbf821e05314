/*
 * Records the player's lap and replays the best one in step with physics. Both begin on the step
 * that sees the start signal, so pose 0 of each belongs to the same moment of its race.
 */
#include "game/records/GhostCar.h"

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "game/records/RaceRecords.h"

namespace game {

void GhostCar::start() {
    // Copied, because the offer at the finish may replace the stored lap while this one is still
    // being driven.
    if (const GhostLap* best = GhostStore::of(*runtime()).best(circuit)) best_ = *best;
    showBody(false);
}

void GhostCar::showBody(bool on) {
    if (!body) return;
    if (on)
        body->show();
    else
        body->hide();
}

void GhostCar::fixedUpdate() {
    if (!started_) {
        if (!RaceClock::signalled(countdown.get())) return;
        started_ = true;
        lap_.stepSeconds = time().fixedDeltaTime;
    }
    if (!finished_) {
        // Tested before sampling, so the step that sees the finish adds no pose. `finished_` also
        // keeps the moved-from lap from being used again.
        if (RaceClock::finished(finishDisplay.get())) {
            finished_ = true;
            GhostStore::of(*runtime()).offer(circuit, std::move(lap_));
        } else if (engine::Object* car = vehicles().activeVehicle().object()) {
            lap_.positions.push_back(car->transform().position());
            lap_.rotations.push_back(car->transform().rotation());
        }
    }
    if (!best_) return;
    if (step_ >= best_->positions.size()) return showBody(false);
    // Posed before it is shown, so the body does not appear at its waiting place.
    object().transform().setPositionAndRotation(best_->positions[step_], best_->rotations[step_]);
    showBody(true);
    ++step_;
}

void registerGhostCar(engine::Registry& r) {
    r.add<GhostCar>("GhostCar")
        .field("countdown", &GhostCar::countdown)
        .field("finishDisplay", &GhostCar::finishDisplay)
        .field("body", &GhostCar::body)
        .field("circuit", &GhostCar::circuit);
}

}  // namespace game
