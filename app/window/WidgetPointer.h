// The pointer on the widgets: turns presses, moves and releases of the mouse or of one
// finger (screen pixels, origin top-left) into the widgets' user entry points, the same
// ones the console's click, slide, pick, type and drag use.
//
//  - Button: fires when released over the button it was pressed on.
//  - Slider: the value follows the pointer along the track from the press on; each change
//    is one setValueByUser.
//  - Dropdown: a click opens its list; a click on a row picks that entry; a press anywhere
//    else closes the list and goes no further.
//  - InputField: a click gives it the keyboard (text(), key()); Enter, Escape or a press
//    elsewhere ends the edit.
//  - ScrollView: a press inside one that moves more than kDragStartPixels becomes a drag of
//    the view (a button pressed on the way is let go without firing); the release hands the
//    view its recent speed, and its inertia carries on from there.
//
// A press that hits anything catching pointers (see engine::hitTest) is the widgets'; the
// front end gives the rest to the game (fire). Widgets are held by weak references, so one
// destroyed under the pointer is simply forgotten.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class Component;
class Dropdown;
class InputField;
class Object;
class ScrollView;
class Slider;
struct UiElement;
struct UiLayout;
}  // namespace engine

namespace app {

class WidgetPointer {
public:
    static constexpr float kDragStartPixels = 10;

    enum class Key { Backspace, Enter, Escape };

    // True when the widgets take the press.
    bool press(const engine::UiLayout& layout, engine::Vec2 p);
    void move(const engine::UiLayout& layout, engine::Vec2 p);
    void release(const engine::UiLayout& layout, engine::Vec2 p);
    // The pointer went away (focus lost, the finger cancelled): nothing fires, a drag ends.
    void cancel();
    // A mouse over the widgets with no button held, for the highlighted look.
    void hover(const engine::UiLayout& layout, engine::Vec2 p);

    // Keyboard while a field is being edited; true when taken.
    bool text(const std::string& utf8);
    bool key(Key k);
    bool editing() const;
    // Escape closes an open list first; true when it did.
    bool closeList();
    // Gives `field` the keyboard, as a click on it does (the keyboard's Enter on a field).
    void edit(engine::InputField* field) { focus(field); }

    // Hears each user action as a console line (`click`, `slide`, `pick`, `drag`, and the
    // replay's own `field-insert`, `field-erase`, `field-end` for keystrokes in a field).
    std::function<void(const std::string& line)> onUserAction;
    // A word the console reads back as `s` exactly.
    static std::string quoted(const std::string& s);
    // A number the console reads back as `v` exactly.
    static std::string number(float v);

    // What the painter shows.
    engine::Component* pressed() const { return pressed_.get(); }
    engine::Component* hovered() const { return hovered_.get(); }
    engine::InputField* focused() const { return focused_.get(); }
    engine::Dropdown* openList() const { return open_.get(); }
    int pressedRow() const { return pressedRow_; }
    bool down() const { return down_; }

private:
    void tell(const char* command, engine::Object* target, const std::string& rest);
    void slideTo(const engine::UiLayout& layout, engine::Vec2 p);
    void endEdit();
    void focus(engine::InputField* field);

    bool down_ = false;
    engine::Vec2 downAt_, last_;
    engine::Ref<engine::Component> pressed_;
    engine::Ref<engine::Component> hovered_;
    engine::Ref<engine::Slider> sliding_;
    engine::Ref<engine::ScrollView> scrollCandidate_;
    engine::Ref<engine::ScrollView> scrolling_;
    engine::Ref<engine::Dropdown> open_;
    int pressedRow_ = -1;
    engine::Ref<engine::InputField> focused_;
};

// The element drawn for `object` in `layout`, or null when it is not laid out.
const engine::UiElement* findElement(const engine::UiLayout& layout, const engine::Object* object);

}  // namespace app
