/*
 * Looks a text up in the language table, or returns a plain copy without one.
 */
#include "app/window/WindowTexts.h"

#include "engine/ui/TextLanguage.h"

namespace app::texts {

std::string shown(const engine::TextLanguage* language, std::string_view text) {
    std::string source(text);
    return language ? language->shown(source) : source;
}

}  // namespace app::texts
