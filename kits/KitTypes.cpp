#include "kits/KitTypes.h"

#include <mutex>

#include "engine/EngineTypes.h"
#include "engine/core/Registry.h"
#include "kits/enginesound/EngineSound.h"
#include "kits/shooter/ShooterTypes.h"
#include "kits/vehicle/VehicleTypes.h"

namespace kits {

namespace ads {
void registerAdKit(engine::Registry&);
}

// Each kit's table of classes, defined in that kit's folder. Add new kits here.
using KitRegistration = void (*)(engine::Registry&);
static const KitRegistration kKits[] = {
    nullptr,
    enginesound::registerEngineSoundTypes,
    ads::registerAdKit,
    shooter::registerShooterKit,
    vehicle::registerVehicleKit,
};

void registerKitTypes() {
    engine::registerEngineTypes();
    static std::once_flag once;
    std::call_once(once, [] {
        for (KitRegistration k : kKits)
            if (k) k(engine::Registry::instance());
    });
}

}  // namespace kits
