/*
 * Keeps the SDK among the runtime's services; both functions must name the same class to reach one
 * instance.
 */
#include "kits/ads/AdSdk.h"

#include "engine/core/Runtime.h"
#include "kits/ads/LocalAdNetwork.h"

namespace kits::ads {

AdSdk& adSdk(engine::Runtime& runtime) { return runtime.services().emplace<LocalAdNetwork>(runtime); }

AdSdk* findAdSdk(engine::Runtime& runtime) { return runtime.services().find<LocalAdNetwork>(); }

}  // namespace kits::ads
