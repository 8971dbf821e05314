// Selectable: the base of the widgets a user acts on (Button, Slider, Dropdown,
// InputField). A user action counts only while the widget is interactable, enabled, and
// its object live and not being destroyed; otherwise the entry points do nothing.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable = true;

    // Whether a user action would be taken now.
    bool acceptsUser() const;
};

}  // namespace engine
