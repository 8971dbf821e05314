/*
 * Turns fingers on the glass into driving input and draws the pads they press. Finger events go
 * through padAt() into a map from finger to pad and set a tapped flag per pad; takeControls()
 * combines the two, then clears the flags. Hit test and drawing both take their rectangles from
 * layout(), so they agree only when given the same screen size.
 */
#include "app/window/TouchControls.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "app/window/WidgetFonts.h"
#include "app/window/WindowTexts.h"

namespace app {

using engine::UiRect;
using engine::Vec2;

std::array<UiRect, TouchControls::kPads> TouchControls::layout(Vec2 screen) {
    // The shorter side sets the size, so the two groups cannot meet: the left one spans 2.76 u,
    // the right one 2.36 u, and the screen is at least 5.88 u wide.
    const float u = std::min(screen.x, screen.y) * 0.17f;  // a pad's width
    const float gap = u * 0.18f;
    const float W = screen.x, H = screen.y;
    auto rect = [](float x, float y, float w, float h) { return UiRect{{x, y}, {x + w, y + h}}; };
    std::array<UiRect, kPads> r;
    r[SteerLeft] = rect(gap, H - gap - u * 1.2f, u * 1.2f, u * 1.2f);
    r[SteerRight] = rect(gap * 2 + u * 1.2f, H - gap - u * 1.2f, u * 1.2f, u * 1.2f);
    r[Gas] = rect(W - gap - u, H - gap - u * 1.6f, u, u * 1.6f);
    r[Brake] = rect(W - gap * 2 - u * 2, H - gap - u * 1.1f, u, u * 1.1f);
    // 2.4 u is the gas pad's 1.6 plus this pad's own 0.8, which leaves one gap between them.
    r[EnterExit] = rect(W - gap - u, H - gap * 2 - u * 2.4f, u, u * 0.8f);
    return r;
}

void TouchControls::setShown(bool shown) {
    // takeControls() does not look at shown_, so a finger left in the map would keep its pad held
    // while hidden.
    if (!shown) releaseAll();
    shown_ = shown;
}

int TouchControls::padAt(Vec2 p, Vec2 screen) {
    auto pads = layout(screen);
    for (int i = 0; i < kPads; ++i)
        if (pads[i].contains(p)) return i;
    return -1;
}

bool TouchControls::fingerDown(int64_t finger, Vec2 p, Vec2 screen) {
    if (!shown_) return false;
    int pad = padAt(p, screen);
    if (pad < 0) return false;
    fingers_[finger] = pad;
    tapped_[pad] = true;
    return true;
}

bool TouchControls::fingerMove(int64_t finger, Vec2 p, Vec2 screen) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return false;
    // Off every pad the finger stays in the map as -1, so it can slide back onto one; a finger
    // that first landed elsewhere is not in the map and is ignored.
    it->second = padAt(p, screen);
    if (it->second >= 0) tapped_[it->second] = true;
    return true;
}

bool TouchControls::fingerUp(int64_t finger) { return fingers_.erase(finger) > 0; }

// Two fingers may share a pad, which stays held until the last one leaves.
bool TouchControls::held(Pad pad) const {
    for (auto& [finger, p] : fingers_)
        if (p == pad) return true;
    return false;
}

ExtraControls TouchControls::takeControls() {
    auto on = [&](Pad p) { return held(p) || tapped_[p]; };
    ExtraControls c;
    c.throttle = on(Gas) ? 1.0f : 0.0f;
    c.brake = on(Brake) ? 1.0f : 0.0f;
    c.steer = (on(SteerRight) ? 1.0f : 0.0f) - (on(SteerLeft) ? 1.0f : 0.0f);
    c.enterExit = on(EnterExit);
    // Cleared only after every pad is read; a finger still down keeps its pad on through held().
    tapped_ = {};
    return c;
}

void TouchControls::paint(ImDrawList& list, Vec2 screen, const WidgetFonts& fonts,
                          const engine::TextLanguage* language) const {
    if (!shown_) return;
    auto pads = layout(screen);
    list.PushClipRect({0, 0}, {screen.x, screen.y}, false);
    const float u = pads[Gas].width();
    const float labelSize = std::max(12.0f, u * 0.22f);
    ImFont* font = fonts.forSize(labelSize);
    const ImU32 ink = IM_COL32(255, 255, 255, 220);
    for (int i = 0; i < kPads; ++i) {
        const UiRect& r = pads[i];
        const bool on = held(static_cast<Pad>(i));
        list.AddRectFilled({r.min.x, r.min.y}, {r.max.x, r.max.y},
                           on ? IM_COL32(30, 30, 40, 170) : IM_COL32(30, 30, 40, 100), u * 0.16f);
        list.AddRect({r.min.x, r.min.y}, {r.max.x, r.max.y}, IM_COL32(255, 255, 255, on ? 200 : 110), u * 0.16f, 0,
                     std::max(1.0f, u * 0.025f));
        const float cx = (r.min.x + r.max.x) * 0.5f, cy = (r.min.y + r.max.y) * 0.5f, h = r.height() * 0.22f;
        std::string_view label;
        switch (i) {
            case SteerLeft:
                list.AddTriangleFilled({cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy}, ink);
                break;
            case SteerRight:
                list.AddTriangleFilled({cx - h, cy - h}, {cx - h, cy + h}, {cx + h, cy}, ink);
                break;
            case Gas:
                label = texts::kGas;
                break;
            case Brake:
                label = texts::kBrake;
                break;
            case EnterExit:
                label = texts::kInOut;
                break;
            default:
                break;
        }
        if (!label.empty() && font) {
            const std::string shownLabel = texts::shown(language, label);
            const char* text = shownLabel.c_str();
            ImVec2 size = font->CalcTextSizeA(labelSize, FLT_MAX, 0, text);
            // This only shrinks: a 200 pixel label on a 170 pixel pad gets 153 / 200 = 0.765 of
            // its size. It is then measured again, to be centred at the size drawn.
            float scale = std::min(1.0f, (r.width() * 0.9f) / std::max(size.x, 1.0f));
            float s = labelSize * scale;
            ImVec2 fitted = font->CalcTextSizeA(s, FLT_MAX, 0, text);
            list.AddText(font, s, {cx - fitted.x * 0.5f, cy - fitted.y * 0.5f}, ink, text);
        }
    }
    list.PopClipRect();
}

}  // namespace app
