// InputField: a one-line text entry.
//
// Every way in keeps the text to what the field accepts: valid UTF-8 without control
// characters, at most characterLimit characters (0: no limit), and for contentType
// "integer" only digits with an optional leading '-', for "decimal" also one '.'.
// Characters that do not fit are dropped as they would be when typed.
//
// setText() (scene data, the console's `set`, game code) fires nothing. The user's entry
// points fire the events with the field's text: typeByUser() replaces the text as if it
// were typed into the emptied field and then ends the edit (onValueChanged, then
// onEndEdit, every call); insertByUser()/eraseByUser() are keystrokes (onValueChanged
// when the text changes) and endEditByUser() is Enter or the focus leaving (onEndEdit).
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace engine {

class InputField : public Selectable {
public:
    std::string contentType = "standard";
    int characterLimit = 0;
    TextEvent onValueChanged;
    TextEvent onEndEdit;

    const std::string& text() const { return text_; }
    void setText(const std::string& text);

    void typeByUser(const std::string& text);
    void insertByUser(const std::string& chars);
    void eraseByUser();
    void endEditByUser();

private:
    // `base` followed by the characters of `typed` that the field accepts after it.
    std::string accepted(std::string base, std::string_view typed) const;
    std::string text_;
};

}  // namespace engine
