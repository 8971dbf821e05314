/*
 * Runs one chain of early exits per frame: parse the typed target, compare it with the speed, stop
 * the car, then record the run once and report the finish.
 */
#include "game/freeroam/TestSpeed.h"

#include <string>

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "game/freeroam/Timer.h"
#include "game/freeroam/WholeNumber.h"
#include "game/records/RecordBook.h"

namespace game {

void TestSpeed::update() {
    if (!input) return;
    std::optional<int32_t> target = parseWholeNumber(input->text());
    if (!target || *target < kMinTarget || *target > kMaxTarget) return;
    mspeed = *target;
    std::string plain = std::to_string(mspeed);
    // Written only when it differs, so a field already in plain form is left alone.
    if (input->text() != plain) input->setText(plain);

    if (!inputs || VehicleKit::dashboardSpeed(inputs) < static_cast<float>(mspeed)) return;
    ActiveVehicle car = vehicles().activeVehicle();
    if (!car) return;
    car.setCanControl(false);
    engine::Object* timer = scene()->findByName("Timer");
    // This point is reached again on later frames, so `recorded_` keeps the record to one offer;
    // it is set only once a Timer component was found.
    if (Timer* clock = timer ? timer->getComponent<Timer>() : nullptr; clock && !recorded_) {
        recorded_ = true;
        PrefsStore store = prefs();
        records::offer(store, records::speedTestKey(mspeed), static_cast<float>(time().time) - clock->StartTime);
    }
    if (timer) timer->sendMessage("finissh");
}

void registerTestSpeed(engine::Registry& r) {
    r.add<TestSpeed>("TestSpeed")
        .field("inputs", &TestSpeed::inputs)
        .field("mspeed", &TestSpeed::mspeed)
        .field("input", &TestSpeed::input);
}

}  // namespace game
