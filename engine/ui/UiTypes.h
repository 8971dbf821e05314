// Registers the widget components (RectTransform, Canvas, Text, Image, Button, Slider,
// Dropdown, InputField, ScrollView) under their scene-data and console names.
#pragma once

namespace engine {
class Registry;
void registerUiTypes(Registry& registry);
}  // namespace engine
