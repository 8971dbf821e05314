// Draws a scene's widget layout onto a Dear ImGui draw list, element by element in layout
// order (later ones on top), each clipped to what its ancestors let through:
//
//  - Image: its colour (over its picture when it names one), filled by fillAmount from
//    the left edge ("horizontal") or clockwise from the top ("radial").
//  - Text: wrapped to its rectangle's width, at fontSize canvas units, placed by its
//    alignment, in its colour.
//  - Button, Dropdown, InputField: their Image (when the object has one) is tinted by the
//    state: highlighted under the mouse, darker while pressed, faded when not interactable.
//    Without an Image they draw a plain box in the same states.
//  - Slider: a track, the part up to the value filled, and a round handle.
//  - Dropdown: the chosen entry's text and an arrow; its open list on top of everything.
//  - InputField: its text, scrolled to show the end while editing, and a blinking caret.
//
// Children draw over their parent, so a scene may dress any widget with images and texts.
#pragma once

#include "engine/core/Math.h"

struct ImDrawList;

namespace engine {
struct UiElement;
struct UiLayout;
}  // namespace engine

namespace app {

class WidgetFonts;
class WidgetPointer;
class WidgetTextures;

class WidgetPainter {
public:
    // `textures` may be null: pictures then draw as plain colour.
    WidgetPainter(const WidgetFonts& fonts, WidgetTextures* textures) : fonts_(fonts), textures_(textures) {}

    // `caretOn`: the blinking caret's phase.
    void paint(ImDrawList& list, const engine::UiLayout& layout, const WidgetPointer& pointer, bool caretOn);

private:
    void paintElement(ImDrawList& list, const engine::UiElement& e, const WidgetPointer& pointer, bool caretOn);
    void paintOpenList(ImDrawList& list, const engine::UiLayout& layout, const WidgetPointer& pointer);

    const WidgetFonts& fonts_;
    WidgetTextures* textures_;
};

}  // namespace app
