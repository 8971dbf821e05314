/*
 * Filters text on its way into the field through accepted(), which the setter and the typing
 * methods share. The user's methods first ask acceptsUser() and fire events after text_ is
 * updated, so handlers see the new text.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/Utf8.h"

namespace engine {

// Each character is judged against the text built so far, and `base` itself is not filtered again.
// For "decimal", "-1.5.2" becomes "-1.52": the second point is skipped and the digit after it
// still fits.
std::string InputField::accepted(std::string base, std::string_view typed) const {
    const bool integer = contentType == "integer";
    const bool decimal = contentType == "decimal";
    size_t count = utf8::length(base);
    for (std::string_view ch : utf8::characters(typed)) {
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        unsigned char c = static_cast<unsigned char>(ch[0]);
        if (ch.size() == 1 && (c < 0x20 || c == 0x7F)) continue;
        if (integer || decimal) {
            bool digit = c >= '0' && c <= '9';
            bool sign = c == '-' && base.empty();
            bool point = decimal && c == '.' && base.find('.') == std::string::npos;
            if (!digit && !sign && !point) continue;
        }
        base.append(ch);
        ++count;
    }
    return base;
}

void InputField::setText(const std::string& text) { text_ = accepted({}, text); }

void InputField::typeByUser(const std::string& text) {
    if (!acceptsUser()) return;
    text_ = accepted({}, text);
    onValueChanged.invoke(text_);
    // Reads text_ afresh, so a change made by an onValueChanged handler reaches onEndEdit.
    onEndEdit.invoke(text_);
}

void InputField::insertByUser(const std::string& chars) {
    if (!acceptsUser()) return;
    std::string next = accepted(text_, chars);
    if (next == text_) return;
    text_ = std::move(next);
    onValueChanged.invoke(text_);
}

void InputField::eraseByUser() {
    if (!acceptsUser() || text_.empty()) return;
    text_ = utf8::dropLast(text_);
    onValueChanged.invoke(text_);
}

void InputField::endEditByUser() {
    if (acceptsUser()) onEndEdit.invoke(text_);
}

}  // namespace engine
