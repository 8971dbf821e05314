// Button: calls its onClick bindings when the user presses it.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace engine {

class Button : public Selectable {
public:
    ClickEvent onClick;

    // A press by the user (a click, a tap, the console's `click`): runs onClick when the
    // button accepts user actions (see Selectable), otherwise does nothing.
    void press();
};

}  // namespace engine
