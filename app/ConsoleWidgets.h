// The console's user actions on widgets: each fails with a message when the object has no
// such widget or the widget cannot take a user's action now.
#pragma once

#include <optional>
#include <string>

namespace engine {
class Object;
}

namespace app {

std::optional<std::string> clickButton(engine::Object& o);
std::optional<std::string> slideSlider(engine::Object& o, float value);
std::optional<std::string> pickDropdown(engine::Object& o, double index);
std::optional<std::string> typeInto(engine::Object& o, const std::string& text);
std::optional<std::string> dragScroll(engine::Object& o, bool start, float vx);

}  // namespace app
