// The keyboard's and the pads' way through the widgets: one widget has the focus, drawn
// with an outline, and menu keys act on it.
//
//  - Arrows and the d-pad move the focus to the nearest widget in that direction; Tab and
//    Shift+Tab go through them in drawing order. A focused slider takes Left and Right
//    as steps of a tenth of its range; in a horizontal scroll view Left and Right stay in
//    its list (within 45 degrees) and, with nothing further that way, drag the view on by
//    one panel.
//  - Enter or pad A presses: a button fires, a dropdown moves to its next entry, a text
//    field takes the keyboard.
//  - Escape or pad B goes back: it presses the topmost reachable "CloseButton" (or
//    "OkButton"), which is how every panel closes; nothing to close leaves it to the game.
//
// Each change to a widget is also told as the console line that makes it (`click`, `slide`,
// `pick`), as the pointer's are, so a replay repeats it; a scroll view moved on by a panel
// is not told (the console has no line for it).
//
// Only widgets the player could click are candidates: live, accepting input, visible in
// their clip and not covered by another widget at their centre (so a dialog on top keeps
// the focus to itself).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Component;
struct UiLayout;
}  // namespace engine

namespace app {

class WidgetPointer;

class WidgetFocus {
public:
    enum class Move { Up, Down, Left, Right, Next, Previous };

    // True when the move was taken (a widget could be focused or a slider stepped).
    bool move(const engine::UiLayout& layout, Move m);
    // Enter / pad A; true when a focused widget took it.
    bool activate(const engine::UiLayout& layout, WidgetPointer& pointer);
    // Escape / pad B; true when a panel was closed.
    bool back(const engine::UiLayout& layout);

    engine::Component* focused() const { return focused_.get(); }
    // The focused widget while the player could press it; none while a dialog covers it
    // (it gets the focus back when the dialog closes) or it is out of sight.
    engine::Component* reachableFocus(const engine::UiLayout& layout) const;
    void clear();

    // The widgets the focus may go to, in drawing order.
    static std::vector<engine::Component*> candidates(const engine::UiLayout& layout);

    // Hears each change to a widget as a console line (see WidgetPointer::onUserAction).
    std::function<void(const std::string& line)> onUserAction;

private:
    void tell(const char* command, const engine::Component& target, const std::string& rest) const;

    engine::Ref<engine::Component> focused_;
};

}  // namespace app
