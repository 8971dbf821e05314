// The advertising kit's entry in the registry. The kit adds no components: its SDK is a
// runtime-wide service (adSdk() in AdSdk.h), reached by the game through its facade.
#include "engine/core/Registry.h"

namespace kits::ads {

void registerAdKit(engine::Registry&) {}

}  // namespace kits::ads
