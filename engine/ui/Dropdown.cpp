/*
 * Keeps the chosen index as it was set and fits it to the options only when read, so options may
 * be replaced before or after the value. Texts pass through TextLanguage when there is one and are
 * shown as stored otherwise.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/TextLanguage.h"

namespace engine {

int Dropdown::value() const {
    if (options.empty()) return 0;
    // With 3 options, a stored 5 reads as 2. The empty case must leave earlier, since clamp needs
    // an upper bound no lower than 0.
    return std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
}

std::string Dropdown::captionText() const {
    if (options.empty()) return {};
    const TextLanguage* language = TextLanguage::of(*this);
    return language ? language->shown(options[value()]) : options[value()];
}

std::vector<std::string> Dropdown::shownOptions() const {
    const TextLanguage* language = TextLanguage::of(*this);
    if (!language) return options;
    std::vector<std::string> out;
    out.reserve(options.size());
    for (const std::string& o : options) out.push_back(language->shown(o));
    return out;
}

void Dropdown::setValueByUser(int index) {
    if (index < 0 || static_cast<size_t>(index) >= options.size() || !acceptsUser()) return;
    // Stored before the event, so a handler that calls value() sees the new choice.
    value_ = index;
    onValueChanged.invoke(index);
}

}  // namespace engine
