/*
 * Drives buttons, sliders and dropdowns as a user would and checks the calls their event bindings
 * make. In the fixture a press or a new value goes through a binding to a recorder addressed by
 * its scene path, and the tests read what was recorded. A second, parameterized set needs no
 * scene: it runs the registered field's check on binding JSON and compares the place and the text
 * of the problem it reports.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/ShowHide.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiRecorder.h"
#include "tests/support/SceneFixture.h"

using engine::Json;
using ui_test::UiRecorder;

namespace {

class WidgetEvents : public ::testing::Test {
protected:
    void SetUp() override {
        UiRecorder::registerOnce();
        // The recorder sits outside the canvas, so hiding the canvas affects the widgets and not
        // the target of their calls.
        recorder = &f.create("Shop").addComponent<UiRecorder>();
        canvas = &f.create("Canvas");
    }
    // Makes an object with a W under the canvas and fills the event named by field, such as
    // "onClick". If the assignment fails, assignField reports it and the widget is still returned.
    template <class W>
    W& widget(const char* name, const char* field, const Json& bindings) {
        W& w = f.create(name, canvas).addComponent<W>();
        ui_test::assignField(w, field, bindings, resolver);
        return w;
    }

    testing_support::SceneFixture f;
    // Built from the fixture's scene, so it has to be declared after f.
    ui_test::SceneResolver resolver{f.scene()};
    UiRecorder* recorder = nullptr;
    engine::Object* canvas = nullptr;
};

TEST_F(WidgetEvents, ButtonPressPassesItsFixedArgumentOnlyWhenUsable) {
    auto& button = widget<engine::Button>("Buy", "onClick", ui_test::binding("/Shop", "setInt", 3));
    button.press();
    ASSERT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(recorder->calls[0], (std::pair<std::string, Json>{"setInt", 3}));

    // One obstacle is tried at a time, with the previous one lifted first, so that a working check
    // cannot hide a broken one.
    button.interactable = false;
    button.press();
    button.interactable = true;
    button.setEnabled(false);
    button.press();
    button.setEnabled(true);
    canvas->hide();
    button.press();
    EXPECT_EQ(recorder->calls.size(), 1u) << "not interactable, disabled or hidden: no call";

    // With the last obstacle gone the button works again, and the presses made in between are not
    // caught up on: the count goes from 1 to 2.
    canvas->show();
    button.press();
    EXPECT_EQ(recorder->calls.size(), 2u);
}

TEST_F(WidgetEvents, BindingsReadBackAsTheyWereWritten) {
    Json written = ui_test::binding("/Shop", "setInt", 3);
    auto& button = widget<engine::Button>("Buy", "onClick", written);
    EXPECT_EQ(button.classInfo()->field("onClick")->read(button), written);
}

TEST_F(WidgetEvents, MissingTargetOrBehaviourDoesNothing) {
    f.create("Empty");
    // "/Empty" exists but has no recorder, and "/Gone" does not exist. The good binding comes
    // last, so it runs only if the two before it do not end the loop.
    Json bindings = Json::array({ui_test::binding("/Empty", "hit")[0], ui_test::binding("/Gone", "hit")[0],
                                 ui_test::binding("/Shop", "hit")[0]});
    auto& button = widget<engine::Button>("Buy", "onClick", bindings);
    button.press();
    EXPECT_EQ(recorder->calls.size(), 1u) << "the binding that reaches its behaviour still runs";

    // From here on recorder points at a destroyed component and must not be read; what remains to
    // check is that the press does no harm.
    f.scene().destroy(recorder->object());
    f.frames(1);
    button.press();  // its target is gone now
}

TEST_F(WidgetEvents, ButtonsShowAndHideAHiddenPanel) {
    engine::Object& panel = f.create("Panel", canvas);
    panel.addComponent<engine::ShowHide>();
    // The panel is hidden before the bindings are assigned, so its path has to resolve for an
    // inactive object too.
    panel.setActive(false);
    Json open = ui_test::binding("/Canvas/Panel", "Show");
    // The binding helper writes "UiRecorder" as the behaviour, so the class is replaced
    // afterwards.
    open[0]["behaviour"] = "ShowHide";
    Json toggle = ui_test::binding("/Canvas/Panel", "Toggle");
    toggle[0]["behaviour"] = "ShowHide";
    auto& openButton = widget<engine::Button>("Open", "onClick", open);
    auto& toggleButton = widget<engine::Button>("Toggle", "onClick", toggle);

    openButton.press();
    EXPECT_TRUE(panel.activeSelf()) << "a hidden panel's component still takes the call";
    toggleButton.press();
    EXPECT_FALSE(panel.activeSelf());
    toggleButton.press();
    EXPECT_TRUE(panel.activeSelf());
}

TEST_F(WidgetEvents, SliderClampsAndPassesItsValue) {
    auto& slider = widget<engine::Slider>("Volume", "onValueChanged", ui_test::binding("/Shop", "setFloat"));
    // The minimum keeps its default, which the expected result of -3 shows to be 0.
    ui_test::assignField(slider, "maxValue", 10);

    // A value outside the range still fires the event, with the clamped number: 12 passes 10 and
    // -3 passes 0.
    slider.setValueByUser(12);
    slider.setValueByUser(-3);
    // Whole numbers are rounded to the nearest, not cut off: 6.6 becomes 7.
    slider.wholeNumbers = true;
    slider.setValueByUser(6.6f);
    ASSERT_EQ(recorder->calls.size(), 3u);
    EXPECT_EQ(recorder->calls[0].second, 10.0);
    EXPECT_EQ(recorder->calls[1].second, 0.0);
    EXPECT_EQ(recorder->calls[2].second, 7.0);

    // Set through the registry (scene data, the console's `set`): clamped on reading, silent.
    ui_test::assignField(slider, "value", 50);
    EXPECT_EQ(slider.classInfo()->field("value")->read(slider), 10.0);
    slider.interactable = false;
    // A slider that is not interactable neither fires nor changes; it still holds 10.
    slider.setValueByUser(5);
    EXPECT_EQ(recorder->calls.size(), 3u);
    EXPECT_EQ(slider.value(), 10);
}

TEST_F(WidgetEvents, AFixedArgumentReplacesTheWidgetsValue) {
    auto& slider = widget<engine::Slider>("Volume", "onValueChanged", ui_test::binding("/Shop", "setFloat", 0.25));
    slider.setValueByUser(0.75f);
    ASSERT_EQ(recorder->calls.size(), 1u);
    // The fixed argument changes what the operation receives, not what the slider holds.
    EXPECT_EQ(recorder->calls[0].second, 0.25);
    EXPECT_EQ(slider.value(), 0.75f);
}

TEST_F(WidgetEvents, DropdownPassesTheIndexAndIgnoresOutOfRange) {
    auto& drop = widget<engine::Dropdown>("Quality", "onValueChanged", ui_test::binding("/Shop", "setInt"));
    // The options set the valid range, here indexes 0 to 2, so they are assigned before any value.
    ui_test::assignField(drop, "options", Json::array({"low", "medium", "high"}));

    drop.setValueByUser(2);
    // A user index outside the options is dropped, not clamped: neither 3 nor -1 makes a call and
    // the value stays 2. The assignment of 7 further down is clamped to 2 instead.
    drop.setValueByUser(3);
    drop.setValueByUser(-1);
    ASSERT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(recorder->calls[0], (std::pair<std::string, Json>{"setInt", 2}));
    EXPECT_EQ(drop.value(), 2);
    EXPECT_EQ(drop.captionText(), "high");

    ui_test::assignField(drop, "value", 7);
    EXPECT_EQ(drop.value(), 2) << "clamped to the options";
    EXPECT_EQ(recorder->calls.size(), 1u) << "setting the value fires nothing";
}

// Checks references as the scene loader does: every path but "/Missing" exists.
struct PathChecker : engine::RefChecker {
    void object(const std::string& path, engine::FieldCheck& c) override {
        seen.push_back(path);
        if (path == "/Missing") c.fail("no object at " + path);
    }
    // Component and asset references are accepted unseen, because a binding's target is checked as
    // an object path.
    void component(const std::string&, const std::function<bool(const engine::Component&)>&, const std::string&,
                   engine::FieldCheck&) override {}
    void asset(std::string_view, const std::string&, engine::FieldCheck&) override {}
    std::vector<std::string> seen;
};

// An empty pointer is not the same as null: it names the whole value, as for "{}", where a list
// was expected.
struct BindingCase {
    const char* widget;
    const char* field;
    const char* json;
    const char* pointer;  // of the one problem; null when valid
    const char* message;  // part of its message
};
void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.widget << '.' << c.field << " = " << c.json; }

class BindingCheck : public ::testing::TestWithParam<BindingCase> {};

TEST_P(BindingCheck, ReportsTheFirstFaultWhereItIs) {
    UiRecorder::registerOnce();
    const BindingCase& k = GetParam();
    // The field's description comes from the registry by class name, so no widget has to be
    // created.
    const engine::FieldInfo* field = engine::Registry::instance().find(k.widget)->field(k.field);
    ASSERT_NE(field, nullptr);
    PathChecker refs;
    engine::FieldCheck c;
    // With a checker set, target paths are verified too, which assignField does not do.
    c.refs = &refs;
    field->check(Json::parse(k.json), c);
    // A valid case ends here, since its null pointer must not reach the string comparison below.
    if (!k.pointer) {
        EXPECT_TRUE(c.ok()) << c.own.front().pointer << ": " << c.own.front().message;
        return;
    }
    // One fault must give one problem, without further reports that follow from it.
    ASSERT_EQ(c.own.size(), 1u);
    EXPECT_EQ(c.own[0].pointer, k.pointer);
    EXPECT_NE(c.own[0].message.find(k.message), std::string::npos) << c.own[0].message;
}

// Supplies a valid target and behaviour, so a case shows just the part it tests. Cases that alter
// those two, or have nothing to add after the comma, are written out in full.
#define B(rest) "[{\"target\":\"/Shop\",\"behaviour\":\"UiRecorder\"," rest "}]"
// Pointers are JSON Pointers: "/0/argument" is the argument of the first binding. A missing key
// has no place of its own, so it is reported at the binding, "/0".
INSTANTIATE_TEST_SUITE_P(
    WidgetEvent, BindingCheck,
    ::testing::Values(
        // a button's fixed argument fits the operation
        BindingCase{"Button", "onClick", B("\"operation\":\"setInt\",\"argument\":3"), nullptr, ""},
        // a dropdown's index feeds a number operation
        BindingCase{"Dropdown", "onValueChanged", B("\"operation\":\"setFloat\""), nullptr, ""},
        // a scroll view's drag flag feeds a boolean operation
        BindingCase{"ScrollView", "onBeginDrag", B("\"operation\":\"setFlag\""), nullptr, ""},
        // no bindings at all
        BindingCase{"Button", "onClick", "null", nullptr, ""},
        BindingCase{"Button", "onClick", "[{\"target\":\"/Shop\",\"behaviour\":\"Nope\",\"operation\":\"hit\"}]",
                    "/0/behaviour", "unknown class \"Nope\""},
        BindingCase{"Button", "onClick", B("\"operation\":\"fly\""), "/0/operation", "has no operation \"fly\""},
        BindingCase{"Button", "onClick", B("\"operation\":\"setInt\",\"argument\":\"three\""), "/0/argument",
                    "takes an integer"},
        BindingCase{"Button", "onClick", B("\"operation\":\"hit\",\"argument\":1"), "/0/argument", "takes no argument"},
        // a button passes nothing, so an operation with a parameter needs a fixed argument
        BindingCase{"Button", "onClick", B("\"operation\":\"setInt\""), "/0", "give the binding an \"argument\""},
        // a slider's number does not make a boolean
        BindingCase{"Slider", "onValueChanged", B("\"operation\":\"setFlag\""), "/0/operation", "passes a number"},
        // an input field's text does not make an integer
        BindingCase{"InputField", "onEndEdit", B("\"operation\":\"setInt\""), "/0/operation", "passes a string"},
        BindingCase{"Button", "onClick", "[{\"target\":\"/Shop\",\"behaviour\":\"UiRecorder\"}]", "/0",
                    "missing \"operation\""},
        BindingCase{"Button", "onClick", B("\"operation\":\"hit\",\"when\":1"), "/0/when", "unknown key"},
        BindingCase{"Button", "onClick", "{}", "", "expected a list"},
        // the target path goes to the loader's reference check
        BindingCase{"Button", "onClick",
                    "[{\"target\":\"/Missing\",\"behaviour\":\"UiRecorder\",\"operation\":\"hit\"}]", "/0/target",
                    "no object at /Missing"}));
#undef B

}  // namespace
