#include "engine/ui/Dropdown.h"

#include <algorithm>

namespace engine {

int Dropdown::value() const {
    if (options.empty()) return 0;
    return std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
}

std::string Dropdown::captionText() const { return options.empty() ? std::string() : options[value()]; }

void Dropdown::setValueByUser(int index) {
    if (index < 0 || static_cast<size_t>(index) >= options.size() || !acceptsUser()) return;
    value_ = index;
    onValueChanged.invoke(index);
}

}  // namespace engine
