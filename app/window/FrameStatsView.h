// The F3 overlay: frame time (smoothed over the last second), frames per second, the time
// the frame's own work took, the scene's draw calls and instances, the widgets' draw calls
// and the graphics quality level, in the top-left corner.
#pragma once

#include "engine/render/RenderStats.h"

struct ImDrawList;

namespace app {

class WidgetFonts;

struct FrameFigures {
    double frameSeconds = 0;  // from one frame's start to the next (vsync included)
    double workSeconds = 0;   // the frame's update and drawing, without the wait for vsync
    engine::RenderStats scene;
    int widgetDrawCalls = 0;
    int quality = 0;
};

class FrameStatsView {
public:
    // One frame's figures; the shown times are their average over about a second.
    void add(const FrameFigures& f);
    void paint(ImDrawList& list, const WidgetFonts& fonts, float scale) const;

    double averageFrameSeconds() const { return frame_; }
    double averageWorkSeconds() const { return work_; }

private:
    FrameFigures last_;
    double frame_ = 0, work_ = 0;
    bool first_ = true;
};

}  // namespace app
