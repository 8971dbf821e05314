// Registers every component class of the kits with the registry (once per process).
#pragma once

namespace kits {
void registerKitTypes();
}
