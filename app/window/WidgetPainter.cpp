/*
 * Draws the laid-out widgets into an ImGui draw list. Elements are painted in layout order, so
 * later ones cover earlier ones, and the open dropdown's list comes last, over them all. Within an
 * element the image goes first, then the parts of its selectable, then its text. The pointer
 * supplies the pressed, hovered and edited widgets, which decide the tint and the caret. Slider
 * and list positions come from the shared geometry helpers, so a change of shape belongs there and
 * not here.
 */
#include "app/window/WidgetPainter.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/window/WidgetFonts.h"
#include "app/window/WidgetGeometry.h"
#include "app/window/WidgetPointer.h"
#include "app/window/WidgetTextures.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace app {

using engine::Color;
using engine::UiRect;
using engine::Vec2;

namespace {

// How a widget's state shades what it draws: colour and alpha multipliers.
struct Tint {
    float shade = 1;
    float alpha = 1;
};
// Shade darkens the colour channels and leaves alpha alone; only the disabled state also halves
// alpha, so what lies behind shows through.
constexpr Tint kNormal{1, 1}, kHighlighted{0.96f, 1}, kPressed{0.78f, 1}, kDisabled{0.78f, 0.5f};

constexpr Color kTrack{0.72f, 0.74f, 0.78f, 1};
constexpr Color kAccent{0.22f, 0.52f, 0.95f, 1};
constexpr Color kBox{0.96f, 0.96f, 0.96f, 1};
constexpr Color kButtonBox{0.9f, 0.9f, 0.9f, 1};
constexpr Color kBorder{0.52f, 0.54f, 0.58f, 1};
constexpr Color kInk{0.14f, 0.14f, 0.16f, 1};
constexpr Color kChosenRow{0.8f, 0.87f, 0.98f, 1};

// The tint is applied before clamping, so a colour outside 0..1 saturates instead of spilling into
// the next packed channel. A 0.9 channel under kPressed gives 0.9 * 0.78 = 0.702, or 179 of 255.
ImU32 rgba(Color c, Tint t = kNormal) {
    auto channel = [](float v) { return static_cast<int>(std::lround(engine::clamp01(v) * 255)); };
    return IM_COL32(channel(c.r * t.shade), channel(c.g * t.shade), channel(c.b * t.shade), channel(c.a * t.alpha));
}

ImVec2 im(Vec2 v) { return {v.x, v.y}; }

// The first enabled component that is a T, in component order. The cast also matches classes
// derived from T, so asking for the base class finds the concrete widget.
template <class T>
T* enabled(const engine::Object& o) {
    for (auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) return t;
    return nullptr;
}

// The order of the tests is the priority: disabled beats pressed, and pressed beats hovered. While
// the pointer is down nothing is highlighted, so dragging across other widgets leaves them
// unchanged.
Tint tintOf(const engine::Selectable* s, const WidgetPointer& pointer) {
    if (!s) return kNormal;
    if (!s->acceptsUser()) return kDisabled;
    if (pointer.pressed() == s) return kPressed;
    if (!pointer.down() && pointer.hovered() == s) return kHighlighted;
    return kNormal;
}

// The lines of `text` as drawn `size` pixels high and wrapped at `wrapWidth` (0: no wrap):
// paragraphs split at '\n', blanks at a wrap dropped.
std::vector<std::pair<const char*, const char*>> wrapLines(const ImFont& font, float size, const std::string& text,
                                                           float wrapWidth) {
    // The pairs point into `text`, which must outlive them. An empty paragraph still yields an
    // empty line, so "a\n\nb" gives three lines and keeps its blank row.
    std::vector<std::pair<const char*, const char*>> lines;
    const char* s = text.data();
    const char* end = s + text.size();
    // ImGui's wrap function takes a scale relative to the rasterised size: text 24 high from the
    // 36 pixel font has a scale of 0.667.
    const float scale = size / font.FontSize;
    for (bool more = true; more;) {
        const char* paragraphEnd = std::find(s, end, '\n');
        more = paragraphEnd != end;
        const char* p = s;
        do {
            // A forced cut of one byte may land inside a multi-byte letter. Bytes of the form
            // 10xxxxxx continue a UTF-8 character, so the cut moves past them and a Cyrillic
            // letter is never split.
            const char* cut =
                wrapWidth > 0 ? font.CalcWordWrapPositionA(scale, p, paragraphEnd, wrapWidth) : paragraphEnd;
            // Always make progress, even when one glyph is wider than the rectangle.
            if (cut <= p && p < paragraphEnd) cut = p + 1;
            while (cut < paragraphEnd && (*cut & 0xC0) == 0x80) ++cut;
            lines.emplace_back(p, cut);
            p = cut;
            while (p < paragraphEnd && (*p == ' ' || *p == '\t')) ++p;
        } while (p < paragraphEnd);
        if (more) s = paragraphEnd + 1;
    }
    return lines;
}

// Trailing blanks are left out of the width, so centred and right-aligned lines are placed by
// their visible letters.
float lineWidth(const ImFont& font, float size, const char* b, const char* e) {
    while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
    return font.CalcTextSizeA(size, FLT_MAX, 0, b, e).x;
}

// `text` inside `r`: `align` is where the block sits in the free space (0 left/top .. 1).
void drawText(ImDrawList& list, const WidgetFonts& fonts, float size, const UiRect& r, const std::string& text,
              ImU32 colour, Vec2 align, bool wrap) {
    // Written as a negation so that NaN is refused too; infinity needs the separate test.
    if (text.empty() || !(size >= 1) || !std::isfinite(size)) return;
    ImFont* font = fonts.forSize(size);
    if (!font) return;
    // The width is kept at 1 or more because 0 would tell wrapLines() not to wrap at all.
    auto lines = wrapLines(*font, size, text, wrap ? std::max(r.width(), 1.0f) : 0);
    const float block = size * static_cast<float>(lines.size());
    // Two lines of size 20 in a rectangle 100 high leave 60 free, so an align.y of 0.5 starts 30
    // down. A block taller than the rectangle makes the free space negative and, when centred,
    // sticks out equally above and below.
    float y = r.min.y + (r.height() - block) * align.y;
    for (auto [b, e] : lines) {
        float x = r.min.x + (r.width() - lineWidth(*font, size, b, e)) * align.x;
        // An empty line draws nothing but still advances y. Whole pixel positions keep the glyphs
        // sharp.
        if (b != e) list.AddText(font, size, {std::floor(x), std::floor(y)}, colour, b, e);
        y += size;
    }
}

// A point on the edge of `r` seen from its centre at `angle` radians clockwise from up.
Vec2 edgePoint(const UiRect& r, float angle) {
    Vec2 c{(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f};
    float dx = std::sin(angle), dy = -std::cos(angle);
    float hw = r.width() * 0.5f, hh = r.height() * 0.5f;
    // The ray leaves through whichever side it meets first, hence the smaller distance. In a 200
    // by 100 rectangle at 45 degrees, the side is 141 away and the top 70.7, giving the point 50
    // right and 50 up. A ray along an axis never meets the sides parallel to it, so that distance
    // becomes FLT_MAX.
    float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : FLT_MAX,
                       std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : FLT_MAX);
    return {c.x + dx * t, c.y + dy * t};
}

// The part of `r` swept clockwise from the top by `fill` of a turn, as a triangle fan whose
// edge points are the sweep's ends and the corners between them (so each triangle lies
// along one side and the shape is exact).
void radialFill(ImDrawList& list, const UiRect& r, float fill, ImU32 colour, const WidgetTexture* texture) {
    const float end = fill * 2 * engine::kPi;
    // Width comes before height because angles are measured from up. For 200 by 100 the corner is
    // at 63.4 degrees; a fill of 0.5 then gives the angles 0, 63.4, 116.6 and 180, which make
    // three triangles.
    const float corner = std::atan2(r.width(), r.height());  // top-right corner's angle
    std::vector<float> angles{0};
    for (float a : {corner, engine::kPi - corner, engine::kPi + corner, 2 * engine::kPi - corner})
        if (a > 0 && a < end) angles.push_back(a);
    angles.push_back(end);

    if (texture) list.PushTextureID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture->id)));
    // Without a texture every vertex samples the atlas's white pixel, so the vertex colour comes
    // out flat.
    const ImVec2 white = list._Data->TexUvWhitePixel;
    auto uv = [&](Vec2 p) {
        if (!texture) return white;
        return ImVec2{(p.x - r.min.x) / std::max(r.width(), 1e-6f), (p.y - r.min.y) / std::max(r.height(), 1e-6f)};
    };
    Vec2 c{(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f};
    const int n = static_cast<int>(angles.size());
    // The counts must match the writes below exactly: the centre plus n edge points, and three
    // indices for each of the n - 1 triangles.
    list.PrimReserve((n - 1) * 3, n + 1);
    // Read after PrimReserve(), which may restart the vertex numbering, and before the first
    // PrimWriteVtx(), which advances it.
    const ImDrawIdx base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    list.PrimWriteVtx(im(c), uv(c), colour);
    for (float a : angles) {
        Vec2 p = edgePoint(r, a);
        list.PrimWriteVtx(im(p), uv(p), colour);
    }
    for (int i = 0; i + 1 < n; ++i) {
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
    }
    if (texture) list.PopTextureID();
}

void drawImage(ImDrawList& list, const UiRect& r, const engine::Image& image, Tint tint, WidgetTextures* textures) {
    const float fill = image.fillAmount();
    if (fill <= 0 || r.empty()) return;
    const ImU32 colour = rgba(image.color, tint);
    const WidgetTexture* texture = textures ? textures->find(image.texture) : nullptr;
    // A full radial image falls through to the plain rectangle, which has the same shape.
    if (image.fillMethod == "radial" && fill < 1) return radialFill(list, r, fill, colour, texture);
    // Any other fill method grows from the left. The texture is cut at the same fraction, so 0.25
    // of a 200 pixel image shows its left quarter in 50 pixels, not the whole picture squeezed.
    UiRect part{r.min, {r.min.x + r.width() * fill, r.max.y}};
    if (texture)
        list.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture->id)), im(part.min),
                      im(part.max), {0, 0}, {fill, 1}, colour);
    else
        list.AddRectFilled(im(part.min), im(part.max), colour);
}

void drawBox(ImDrawList& list, const UiRect& r, Color fill, Tint tint, float scale) {
    float rounding = std::min(4 * scale, r.height() * 0.5f);
    list.AddRectFilled(im(r.min), im(r.max), rgba(fill, tint), rounding);
    list.AddRect(im(r.min), im(r.max), rgba(kBorder, tint), rounding, 0, std::max(1.0f, scale));
}

void drawSlider(ImDrawList& list, const UiRect& r, const engine::Slider& s, Tint tint, float scale) {
    SliderTrack t = sliderTrack(r);
    const float half = t.thickness * 0.5f;
    const float at = t.xAt(s.normalizedValue());
    // The bar reaches half its thickness beyond both end positions, so its round caps are centred
    // on them.
    list.AddRectFilled({t.x0 - half, t.y - half}, {t.x1 + half, t.y + half}, rgba(kTrack, tint), half);
    // At the minimum the accent is skipped, as it would otherwise leave a round stub at the left
    // end.
    if (at > t.x0) list.AddRectFilled({t.x0 - half, t.y - half}, {at + half, t.y + half}, rgba(kAccent, tint), half);
    list.AddCircleFilled({at, t.y}, t.handleRadius, rgba({1, 1, 1, 1}, tint));
    list.AddCircle({at, t.y}, t.handleRadius, rgba(kBorder, tint), 0, std::max(1.0f, scale));
}

void drawArrow(ImDrawList& list, const UiRect& r, ImU32 colour) {
    float h = r.height() * 0.22f;
    // The arrow sits within the 0.9 of a height that paintElement() keeps free of the caption. In
    // a box 40 high it covers 9.2 to 26.8 pixels from the right edge, and the caption's area ends
    // at 36.
    float cx = r.max.x - r.height() * 0.45f, cy = (r.min.y + r.max.y) * 0.5f;
    list.AddTriangleFilled({cx - h, cy - h * 0.5f}, {cx + h, cy - h * 0.5f}, {cx, cy + h * 0.6f}, colour);
}

}  // namespace

void WidgetPainter::paint(ImDrawList& list, const engine::UiLayout& layout, const WidgetPointer& pointer,
                          bool caretOn) {
    for (const engine::UiElement& e : layout.elements) {
        UiRect clip = e.clip.intersect({{0, 0}, layout.screen});
        if (clip.empty()) continue;
        // False replaces the current clip instead of intersecting with it; the screen's limits are
        // already in `clip`.
        list.PushClipRect(im(clip.min), im(clip.max), false);
        paintElement(list, e, pointer, caretOn);
        list.PopClipRect();
    }
    paintOpenList(list, layout, pointer);
}

void WidgetPainter::paintElement(ImDrawList& list, const engine::UiElement& e, const WidgetPointer& pointer,
                                 bool caretOn) {
    const engine::Object& o = *e.object;
    const UiRect& r = e.rect;
    const float scale = e.scale.y;
    auto* selectable = enabled<engine::Selectable>(o);
    const Tint tint = tintOf(selectable, pointer);

    auto* image = enabled<engine::Image>(o);
    if (image) drawImage(list, r, *image, tint, textures_);

    // An element without a selectable passes through these casts as null and reaches only its
    // image and text.
    if (auto* slider = dynamic_cast<engine::Slider*>(selectable)) {
        drawSlider(list, r, *slider, tint, scale);
    } else if (auto* dropdown = dynamic_cast<engine::Dropdown*>(selectable)) {
        // An image on the same object stands in for the default box, here and in the branches
        // below.
        if (!image) drawBox(list, r, kBox, tint, scale);
        const float size = r.height() * 0.55f;
        UiRect inner{{r.min.x + r.height() * 0.3f, r.min.y}, {r.max.x - r.height() * 0.9f, r.max.y}};
        drawText(list, fonts_, size, inner, dropdown->captionText(), rgba(kInk, tint), {0, 0.5f}, false);
        drawArrow(list, r, rgba(kInk, tint));
    } else if (auto* field = dynamic_cast<engine::InputField*>(selectable)) {
        if (!image) drawBox(list, r, {1, 1, 1, 1}, tint, scale);
        const float size = r.height() * 0.55f;
        const float pad = r.height() * 0.25f;
        UiRect inner{{r.min.x + pad, r.min.y}, {r.max.x - pad, r.max.y}};
        ImFont* font = fonts_.forSize(size);
        const bool editing = pointer.focused() == field;
        if (font && !inner.empty()) {
            const std::string& text = field->text();
            // The unwrapped width decides the scroll: 140 pixels of text in a field 100 wide
            // starts 40 to the left while editing, and at the left edge otherwise.
            float width = font->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
            // While editing, the end of a long text stays in view.
            float x = inner.min.x + (editing ? std::min(0.0f, inner.width() - width) : 0.0f);
            float y = std::floor((r.min.y + r.max.y - size) * 0.5f);
            // This clip does intersect with the element's own, so shifted text stays inside the
            // padding without escaping an enclosing clip.
            list.PushClipRect(im(inner.min), im(inner.max), true);
            list.AddText(font, size, {std::floor(x), y}, rgba(kInk, tint), text.data(), text.data() + text.size());
            if (editing && caretOn) {
                // When the text overflows, its end lies on the clip's right edge, so the caret is
                // held one pixel inside to remain visible.
                float cx = std::floor(std::min(x + width + 1, inner.max.x - 1));
                list.AddLine({cx, y}, {cx, y + size}, rgba(kInk), std::max(1.0f, scale * 1.5f));
            }
            list.PopClipRect();
        }
    } else if (selectable && !image) {
        drawBox(list, r, kButtonBox, tint, scale);
    }

    // Text keeps its own colour in every widget state, since no tint is passed.
    if (auto* text = enabled<engine::Text>(o))
        drawText(list, fonts_, static_cast<float>(text->fontSize) * scale, r, text->shownText(), rgba(text->color),
                 text->alignmentFactors(), true);
}

void WidgetPainter::paintOpenList(ImDrawList& list, const engine::UiLayout& layout, const WidgetPointer& pointer) {
    engine::Dropdown* d = pointer.openList();
    // A dropdown that has left the layout has no element, and its list is then not drawn.
    const engine::UiElement* e = d ? findElement(layout, &d->object()) : nullptr;
    if (!e) return;
    DropdownList l = dropdownList(e->rect, static_cast<int>(d->options.size()), layout.screen);
    if (l.rows == 0) return;
    // The whole screen is the clip, because the list extends beyond the dropdown's rectangle and
    // may leave the clip of a panel around it.
    list.PushClipRect({0, 0}, im(layout.screen), false);
    const float scale = e->scale.y;
    drawBox(list, l.rect, kBox, kNormal, scale);
    // Rows are counted from d->options but indexed here, so shownOptions() must return at least as
    // many strings.
    const std::vector<std::string> options = d->shownOptions();
    for (int i = 0; i < l.rows; ++i) {
        UiRect row = l.row(i);
        // The pressed row is tested first, so pressing the current choice still shows the darker
        // shade.
        if (i == pointer.pressedRow())
            list.AddRectFilled(im(row.min), im(row.max), rgba(kChosenRow, kPressed));
        else if (i == d->value())
            list.AddRectFilled(im(row.min), im(row.max), rgba(kChosenRow));
        UiRect inner{{row.min.x + row.height() * 0.3f, row.min.y}, {row.max.x - row.height() * 0.3f, row.max.y}};
        drawText(list, fonts_, row.height() * 0.55f, inner, options[static_cast<size_t>(i)], rgba(kInk), {0, 0.5f},
                 false);
    }
    list.PopClipRect();
}

}  // namespace app
