/*
 * Puts a user's press through the inherited acceptsUser() check before onClick fires.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::press() {
    if (acceptsUser()) onClick.invoke();
}

}  // namespace engine
