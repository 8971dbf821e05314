#include "app/window/InterstitialView.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "app/window/WidgetFonts.h"
#include "app/window/WindowTexts.h"

namespace app {

using engine::UiRect;
using engine::Vec2;

UiRect InterstitialView::closeButton(Vec2 screen) {
    float s = std::max(24.0f, std::min(screen.x, screen.y) * 0.09f);
    float m = s * 0.4f;
    return {{screen.x - m - s, m}, {screen.x - m, m + s}};
}

void InterstitialView::paint(ImDrawList& list, Vec2 screen, const WidgetFonts& fonts, bool pressed,
                             const engine::TextLanguage* language) {
    list.PushClipRect({0, 0}, {screen.x, screen.y}, false);
    list.AddRectFilledMultiColor({0, 0}, {screen.x, screen.y}, IM_COL32(24, 38, 72, 255), IM_COL32(24, 38, 72, 255),
                                 IM_COL32(120, 40, 60, 255), IM_COL32(120, 40, 60, 255));

    auto centred = [&](std::string_view source, float size, float y, ImU32 colour) {
        ImFont* font = fonts.forSize(size);
        if (!font) return;
        const std::string text = texts::shown(language, source);
        ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
        list.AddText(font, size, {(screen.x - extent.x) * 0.5f, y}, colour, text.c_str());
    };
    const float unit = std::min(screen.x, screen.y);
    centred(texts::kAdvertisement, unit * 0.05f, screen.y * 0.12f, IM_COL32(255, 255, 255, 150));
    centred("drivetown", unit * 0.14f, screen.y * 0.36f, IM_COL32(255, 255, 255, 255));
    centred(texts::kAdvertSlogan, unit * 0.06f, screen.y * 0.56f, IM_COL32(255, 225, 150, 255));

    UiRect c = closeButton(screen);
    Vec2 mid{(c.min.x + c.max.x) * 0.5f, (c.min.y + c.max.y) * 0.5f};
    float r = c.width() * 0.5f;
    list.AddCircleFilled({mid.x, mid.y}, r, pressed ? IM_COL32(60, 60, 60, 230) : IM_COL32(0, 0, 0, 170));
    list.AddCircle({mid.x, mid.y}, r, IM_COL32(255, 255, 255, 200), 0, std::max(1.0f, r * 0.08f));
    float k = r * 0.42f, w = std::max(2.0f, r * 0.14f);
    list.AddLine({mid.x - k, mid.y - k}, {mid.x + k, mid.y + k}, IM_COL32(255, 255, 255, 255), w);
    list.AddLine({mid.x - k, mid.y + k}, {mid.x + k, mid.y - k}, IM_COL32(255, 255, 255, 255), w);
    list.PopClipRect();
}

}  // namespace app
