/*
 * Combines the widget's own flag with its object's state on each call.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"

namespace engine {

bool Selectable::acceptsUser() const { return interactable && isActiveAndEnabled() && !object().destroyPending(); }

}  // namespace engine
