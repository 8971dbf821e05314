// The records and the ghost of the best lap, registered for scene data and the console.
#include "engine/core/Registry.h"

namespace game {

void registerGhostCar(engine::Registry&);
void registerRaceRecords(engine::Registry&);
void registerRecordsPanel(engine::Registry&);

void registerRecordsBehaviours(engine::Registry& r) {
    registerGhostCar(r);
    registerRaceRecords(r);
    registerRecordsPanel(r);
}

}  // namespace game
