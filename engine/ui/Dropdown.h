// Dropdown: a choice of one entry of a list of texts, picked by the user.
//
// value() reads the chosen index clamped to the options (0 when there are none).
// setValue() fires nothing; setValueByUser() is the user's pick: it passes the index to
// onValueChanged every time, and ignores an index outside the options.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace engine {

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    DropdownEvent onValueChanged;

    int value() const;
    void setValue(int index) { value_ = index; }
    // The chosen entry's text, empty when there are no options; for drawing. In the
    // player's language, like shownOptions().
    std::string captionText() const;
    std::vector<std::string> shownOptions() const;
    void setOptions(std::vector<std::string> o) { options = std::move(o); }

    void setValueByUser(int index);

private:
    int value_ = 0;
};

}  // namespace engine
