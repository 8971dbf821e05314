/*
 * Smooths the times of the frames and paints them as four lines of text, next to the counts of the
 * latest frame, which are not smoothed.
 */
#include "app/window/FrameStatsView.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "app/window/WidgetFonts.h"

namespace app {

void FrameStatsView::add(const FrameFigures& f) {
    last_ = f;
    // The first frame sets the averages outright; starting from 0 they would read too low at
    // first.
    if (first_) {
        frame_ = f.frameSeconds;
        work_ = f.workSeconds;
        first_ = false;
        return;
    }
    // An exponential average whose memory is about one second of frames.
    double k = std::clamp(f.frameSeconds, 1e-3, 1.0);
    // The weight is the frame's own length: a 10 ms frame counts for 0.01, and one of a second or
    // more replaces the average.
    frame_ += (f.frameSeconds - frame_) * k;
    work_ += (f.workSeconds - work_) * k;
}

void FrameStatsView::paint(ImDrawList& list, const WidgetFonts& fonts, float scale) const {
    char lines[4][96];
    std::snprintf(lines[0], sizeof lines[0], "frame %.2f ms  %.0f fps", frame_ * 1e3, frame_ > 0 ? 1 / frame_ : 0.0);
    std::snprintf(lines[1], sizeof lines[1], "work %.2f ms  quality %d", work_ * 1e3, last_.quality);
    std::snprintf(lines[2], sizeof lines[2], "draw calls %d scene (%d shadow) + %d widgets", last_.scene.drawCalls,
                  last_.scene.shadowDrawCalls, last_.widgetDrawCalls);
    std::snprintf(lines[3], sizeof lines[3], "instances %d  culled %d  triangles %d", last_.scene.instances,
                  last_.scene.culled, last_.scene.triangles);
    // At scale 1 the text is 18 pixels high; at two thirds it would be 12, and the floor of 14
    // applies.
    const float size = std::max(14.0f, 18 * scale);
    ImFont* font = fonts.forSize(size);
    if (!font) return;
    float width = 0;
    for (auto& l : lines) width = std::max(width, font->CalcTextSizeA(size, FLT_MAX, 0, l).x);
    const float pad = size * 0.4f;
    list.PushClipRectFullScreen();
    list.AddRectFilled({0, 0}, {width + pad * 2, size * 4 + pad * 2}, IM_COL32(0, 0, 0, 170));
    for (int i = 0; i < 4; ++i) list.AddText(font, size, {pad, pad + size * i}, IM_COL32(255, 255, 255, 255), lines[i]);
    list.PopClipRect();
}

}  // namespace app
