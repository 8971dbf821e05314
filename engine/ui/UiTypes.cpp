/*
 * Binds each widget class to a registry entry under a string name. registerUiTypes runs one chain
 * per class: `field` takes a data member, `property` a getter and setter, `choice` a string member
 * with its list of names, and `op` a method. The strings are what scene data and the console use,
 * so renaming one breaks data that holds it, while C++ names can change freely.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ShowHide.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

void registerUiTypes(Registry& r) {
    r.add<ShowHide>("ShowHide")
        .op("Show", &ShowHide::Show)
        .op("Hide", &ShowHide::Hide)
        .op("Toggle", &ShowHide::Toggle)
        .op("SetActive", &ShowHide::SetActive);

    // anchoredPosition goes through the same getter and setter that ScrollView uses to move its
    // content.
    r.add<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);

    r.add<Canvas>("Canvas")
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .validate([](const Json& j, FieldCheck& c) {
            auto res = j.find("referenceResolution");
            // The key is optional; without it there is nothing to check.
            if (res == j.end()) return;
            // Both elements are read as numbers, so the value must be an array of at least two
            // numbers by this point. [1920, 0] fails on its second element.
            if ((*res)[0].get<double>() <= 0 || (*res)[1].get<double>() <= 0) {
                // The pointer is extended before fail() runs, so it already names the field by
                // then.
                c.pointer += "/referenceResolution";
                c.fail("the reference resolution must be positive");
            }
        });

    // Reading and writing "text" are not symmetric: a read gives the translation, a write sets the
    // source, so writing back a value that was read stores the translated text. The alignment
    // names must keep the form that Text::alignmentFactors tests, a lower-case row first and
    // "Left" or "Right" last.
    r.add<Text>("Text")
        .property("text", &Text::shownText, &Text::setText)
        .field("color", &Text::color)
        .field("fontSize", &Text::fontSize)
        .choice("alignment", &Text::alignment,
                {"upperLeft", "upperCenter", "upperRight", "middleLeft", "middleCenter", "middleRight", "lowerLeft",
                 "lowerCenter", "lowerRight"});

    r.add<Image>("Image")
        .field("color", &Image::color)
        .property("fillAmount", &Image::fillAmount, &Image::setFillAmount)
        .choice("fillMethod", &Image::fillMethod, {"horizontal", "radial"})
        .field("texture", &Image::texture);

    r.add<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .op("press", &Button::press);

    // Clamping happens on read, so field order doesn't matter: a value of 5 set before maxValue 10
    // reads as 1 under the default maximum, then as 5 once the maximum arrives.
    r.add<Slider>("Slider")
        .property("value", &Slider::value, &Slider::setValue)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("onValueChanged", &Slider::onValueChanged)
        .op("setValueByUser", &Slider::setValueByUser);

    r.add<Dropdown>("Dropdown")
        .property("options", &Dropdown::shownOptions, &Dropdown::setOptions)
        .property("value", &Dropdown::value, &Dropdown::setValue)
        .field("interactable", &Dropdown::interactable)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .op("setValueByUser", &Dropdown::setValueByUser);

    r.add<InputField>("InputField")
        .property("text", &InputField::text, &InputField::setText)
        .field("interactable", &InputField::interactable)
        .field("characterLimit", &InputField::characterLimit)
        .choice("contentType", &InputField::contentType, {"standard", "integer", "decimal"})
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit)
        .op("typeByUser", &InputField::typeByUser);

    // dragBy has no entry here, so a drag run by name moves the content through its
    // anchoredPosition, which lateUpdate measures just the same. `dragging` is bound as plain
    // data, apart from the events that beginDrag and endDrag fire.
    r.add<ScrollView>("ScrollView")
        .field("content", &ScrollView::content)
        .field("horizontal", &ScrollView::horizontal)
        .field("vertical", &ScrollView::vertical)
        .field("inertia", &ScrollView::inertia)
        .field("velocity", &ScrollView::velocity)
        .field("decelerationRate", &ScrollView::decelerationRate)
        .field("dragging", &ScrollView::dragging)
        .field("interactable", &ScrollView::interactable)
        .field("onBeginDrag", &ScrollView::onBeginDrag)
        .field("onEndDrag", &ScrollView::onEndDrag)
        .op("beginDrag", &ScrollView::beginDrag)
        .op("endDrag", &ScrollView::endDrag);
}

}  // namespace engine
