// Registers every component class of the runtime with the registry (once per process).
#pragma once

namespace engine {
void registerEngineTypes();
}
