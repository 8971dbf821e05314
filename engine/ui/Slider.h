// Slider: a value between minValue and maxValue, moved by the user.
//
// value() always reads clamped to the range (and rounded to whole numbers when
// wholeNumbers is set), whatever order scene data sets the fields in. setValue() (scene
// data, the console's `set`, game code) fires nothing; setValueByUser() is the user's
// move and passes the clamped value to onValueChanged, every time it is called.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace engine {

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderEvent onValueChanged;

    float value() const { return normalized(value_); }
    void setValue(float value);
    // Position of the value in the range, 0..1 (0 for an empty range); for drawing.
    float normalizedValue() const;

    // The user moved the slider to `v`: a non-finite `v` or a slider that does not accept
    // user actions changes nothing.
    void setValueByUser(float v);

private:
    float normalized(float v) const;
    float value_ = 0;
};

}  // namespace engine
