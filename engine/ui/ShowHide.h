// Shows and hides its own object from widget events: a button that opens a panel binds to
// the panel's ShowHide ("Show"), a close button to "Hide". Works while the object is hidden,
// since bindings reach components whatever their object's state.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class ShowHide : public Component {
public:
    void Show();
    void Hide();
    void Toggle();
    void SetActive(bool active);
};

}  // namespace engine
