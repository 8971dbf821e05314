/*
 * Builds a row of panels and then steers the scroll content so that one of them rests at the snap
 * point. start fills instPans, pansPos and pansScale, which share the panel number as index;
 * fixedUpdate relies on that to find the nearest panel, scale each one and glide. Scrolling sets
 * the isScrolling flag, which holds the glide back during a drag. The registration at the end
 * exposes the fields and checks their ranges in scene data.
 */
#include "game/garage/SnapScrolling.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneLoader.h"

namespace game {

namespace {

constexpr float kGlideSpeedLimit = 400.0f;  // units per second

}  // namespace

float SnapScrolling::targetScale(float d, float scaleOffset, int panOffset) {
    // scaleOffset x (1 / (d / panOffset)) = scaleOffset x panOffset / d, in double so that a
    // tiny distance cannot overflow into inf x 0. At the snap point the growth is endless.
    double growth = d == 0 ? 1.0 : static_cast<double>(scaleOffset) * panOffset / d;
    // Written as a negated comparison because NaN fails every comparison and so lands on the lower
    // bound.
    if (!(growth > 0.5)) growth = 0.5;  // NaN included
    if (growth > 1.0) growth = 1.0;
    // Growth of 0.5 to 1 becomes a scale of 0.8 to 1.3. With scaleOffset 2, panOffset 100 and d
    // 250 the growth is 0.8 and the scale 1.1.
    return static_cast<float>(growth) + 0.3f;
}

void SnapScrolling::start() {
    contentRect = object().getComponent<engine::RectTransform>();
    int count = panCount > 0 ? panCount : 0;
    // All three lists get their full length before any panel is made, so an early return below
    // leaves empty references and zero positions, not lists of different lengths.
    instPans.assign(count, nullptr);
    pansPos.assign(count, engine::Vec2{});
    pansScale.assign(count, engine::Vec2{});
    if (count == 0 || !scene()) return;

    auto& templates = engine::SceneLoader::standard().templates();
    auto base = templates.find(panTemplate.name);
    for (int i = 0; i < count; ++i) {
        // A panel number past the end of panVariants falls back to the shared template.
        auto templ = i < static_cast<int>(panVariants.size()) ? templates.find(panVariants[i].name) : base;
        if (!templ) return;
        // Keeps the template's own placement, as local to the content.
        engine::Object& pan = engine::instantiate(*scene(), *templ, &object());
        instPans[i] = &pan;
        // The first panel stays where its template puts it, with its snap position left at 0; the
        // others are placed from their predecessor.
        if (i == 0) continue;
        engine::Object* prev = instPans[i - 1].get();
        auto* rect = pan.getComponent<engine::RectTransform>();
        if (!prev || !rect) return;
        engine::Vec3 p = pan.transform().localPosition();
        // With the first panel at x 0, a width of 200 and a gap of 50, panel 1 goes to 250 and
        // panel 2 to 500.
        float x = prev->transform().localPosition().x + rect->sizeDelta.x + static_cast<float>(panOffset);
        pan.transform().setLocalPosition({x, p.y, 0});
        // Negated because the content moves left to bring a panel further right to the snap point:
        // the panel at 250 needs the content at -250.
        pansPos[i] = {-x, -p.y};
    }
}

void SnapScrolling::fixedUpdate() {
    engine::RectTransform* content = contentRect.get();
    engine::ScrollView* view = scrollRect.get();
    if (!content || !view || pansPos.empty()) return;
    float x = content->anchoredPosition().x;
    // With a NaN position no distance would compare as nearer, and selectedPanID would keep an old
    // value.
    if (!std::isfinite(x)) return;
    float dt = time().fixedDeltaTime;

    // Past either end the list stops gliding on.
    if (!isScrolling && (x >= pansPos.front().x || x <= pansPos.back().x)) view->inertia = false;

    float nearest = std::numeric_limits<float>::max();
    for (size_t j = 0; j < pansPos.size(); ++j) {
        float d = std::fabs(x - pansPos[j].x);
        // Strictly nearer only: a tie keeps the lower-numbered panel.
        if (d < nearest) {
            // The first panel always beats the starting maximum, so selectedPanID is a valid index
            // after the loop.
            nearest = d;
            selectedPanID = static_cast<int>(j);
        }
        engine::Object* pan = instPans[j].get();
        // Skipped only after the distance test, so a missing panel can still be the snap target.
        if (!pan) continue;
        float s = targetScale(d, scaleOffset, panOffset);
        engine::Vec3 current = pan->transform().localScale();
        // Starts from the panel's present scale, so the size eases towards the target over several
        // steps.
        engine::Vec2 next{engine::smoothStep(current.x, s, scaleSpeed * dt),
                          engine::smoothStep(current.y, s, scaleSpeed * dt)};
        pansScale[j] = next;
        pan->transform().setLocalScale({next.x, next.y, 0});
    }

    // The absolute value makes the limit the same for both scrolling directions.
    float v = std::fabs(view->velocity.x);
    if (v < kGlideSpeedLimit && !isScrolling) view->inertia = false;
    if (v > kGlideSpeedLimit || isScrolling) return;
    // Eases from the position read at the top of this step; only x is set, so the content is
    // written with y 0.
    contentVector.x = engine::smoothStep(x, pansPos[selectedPanID].x, snapSpeed * dt);
    content->setAnchoredPosition(contentVector);
}

void SnapScrolling::Scrolling(bool scroll) {
    isScrolling = scroll;
    // Inertia is restored here because fixedUpdate switches it off whenever the list slows down or
    // passes an end.
    if (scroll)
        if (engine::ScrollView* view = scrollRect.get()) view->inertia = true;
}

void registerSnapScrolling(engine::Registry& r) {
    r.add<SnapScrolling>("SnapScrolling")
        .field("panCount", &SnapScrolling::panCount)
        .field("panOffset", &SnapScrolling::panOffset)
        .field("snapSpeed", &SnapScrolling::snapSpeed)
        .field("scaleOffset", &SnapScrolling::scaleOffset)
        .field("scaleSpeed", &SnapScrolling::scaleSpeed)
        .field("panTemplate", &SnapScrolling::panTemplate)
        .field("panVariants", &SnapScrolling::panVariants)
        .field("scrollRect", &SnapScrolling::scrollRect)
        .field("selectedPanID", &SnapScrolling::selectedPanID)
        .field("isScrolling", &SnapScrolling::isScrolling)
        .readOnly("instPans", &SnapScrolling::instPans)
        .readOnly("pansPos", &SnapScrolling::pansPos)
        .readOnly("pansScale", &SnapScrolling::pansScale)
        .readOnly("contentRect", &SnapScrolling::contentRect)
        .readOnly("contentVector", &SnapScrolling::contentVector)
        .op("Scrolling", &SnapScrolling::Scrolling)
        .validate([](const engine::Json& j, engine::FieldCheck& c) {
            auto range = [&](const char* key, double lo, double hi) {
                auto it = j.find(key);
                // Missing keys and values that are not numbers are passed over; only a number
                // outside the bounds fails here.
                if (it == j.end() || !it->is_number()) return;
                double v = it->get<double>();
                if (v >= lo && v <= hi) return;
                std::string saved = c.pointer;
                // The pointer is extended to the key just for this message and put back
                // afterwards, so later checks start from the same place.
                c.pointer += std::string("/") + key;
                c.fail(std::string(key) + " must lie between " + std::to_string(static_cast<int>(lo)) + " and " +
                       std::to_string(static_cast<int>(hi)));
                c.pointer = saved;
            };
            range("panCount", 1, 50);
            range("panOffset", 0, 500);
            range("snapSpeed", 0, 20);
            range("scaleOffset", 0, 10);
            range("scaleSpeed", 1, 20);
            // Given variants fill every panel: a panel left to the bare template would show nothing.
            auto variants = j.find("panVariants");
            auto count = j.find("panCount");
            // A missing panCount counts as 1, the field's own default.
            double panels = count != j.end() && count->is_number() ? count->get<double>() : 1;
            // Counts outside 1 to 50 are left to the range check above, which also keeps the cast
            // to int below within range. Three panels with two variants fail as "3, not 2".
            if (variants != j.end() && variants->is_array() && !variants->empty() &&
                static_cast<double>(variants->size()) != panels && panels >= 1 && panels <= 50) {
                std::string saved = c.pointer;
                c.pointer += "/panVariants";
                c.fail("panVariants must name one template per panel: " + std::to_string(static_cast<int>(panels)) +
                       ", not " + std::to_string(variants->size()));
                c.pointer = saved;
            }
        });
}

}  // namespace game
