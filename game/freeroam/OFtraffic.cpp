/*
 * Shows Traffic on each entry by the car and holds no code that hides it, so repeated entries
 * change nothing more.
 */
#include "game/freeroam/OFtraffic.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "game/GameTags.h"

namespace game {

void OFtraffic::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag(tags::kCar) && Traffic) Traffic->show();
}

void registerOFtraffic(engine::Registry& r) { r.add<OFtraffic>("OFtraffic").field("Traffic", &OFtraffic::Traffic); }

}  // namespace game
