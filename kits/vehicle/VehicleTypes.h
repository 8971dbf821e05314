// Registers the vehicle kit's components: CarController, Dashboard, AIDriver.
#pragma once

namespace engine {
class Registry;
}

namespace kits::vehicle {
void registerVehicleKit(engine::Registry& registry);
}
