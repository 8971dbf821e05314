// The garage's widgets: the snapping list (panel layout, selection, glide and growth), the
// bonnet, and the graphics and shadow dropdowns.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Registry.h"
#include "engine/render/GraphicsQuality.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/garage/QualityChangeDrop.h"
#include "game/garage/ShadowDropDown.h"
#include "game/garage/SnapScrolling.h"
#include "game/garage/openhoodcar.h"
#include "game/state/ScriptMoney.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using namespace game;
using testing_support::SceneFixture;

namespace {

// One frame is one physics step.
constexpr float kStep = 0.02f;

// Fixture for the list tests. The pointers are null until build runs, so each test calls build
// before it touches view, content or snap. The tests then move the content or the view by hand,
// run frames of kStep seconds and read what the list worked out.
struct SnapList : ::testing::Test {
    // A view over a content object that carries the list; panels from the garage's 300-wide
    // panel template, 50 apart, or from `variants`. Runs the first frame, which builds the list.
    void build(int count = 3, int offset = 50, const char* panTemplate = "GaragePanel",
               std::vector<std::string> variants = {}) {
        Object& viewObject = f.create("View");
        view = &viewObject.addComponent<ScrollView>();
        Object& contentObject = f.create("Content", &viewObject);
        content = &contentObject.addComponent<RectTransform>();
        view->content = content;
        snap = &contentObject.addComponent<SnapScrolling>();
        snap->panCount = count;
        snap->panOffset = offset;
        snap->snapSpeed = 10;
        snap->scaleOffset = 1;
        snap->scaleSpeed = 10;
        snap->panTemplate.name = panTemplate;
        // One entry per panel, in panel order. With no variants panVariants stays empty and the
        // panels come from panTemplate alone.
        for (auto& name : variants) snap->panVariants.push_back({name});
        snap->scrollRect = view;
        // The begin and end bindings are identical, so the true and false that the drag test sees
        // cannot come from the bindings themselves.
        view->onBeginDrag.bindings.push_back({&contentObject, "SnapScrolling", "Scrolling", nullptr});
        view->onEndDrag.bindings.push_back({&contentObject, "SnapScrolling", "Scrolling", nullptr});
        f.frames(1);
    }
    // The content at x, released with horizontal speed vx and inertia on.
    void release(float x, float vx) {
        content->setAnchoredPosition({x, 0});
        view->inertia = true;
        view->velocity = {vx, 0};
        // Clearing contentVector makes a later 0 mean that no glide was written since this
        // release, not that an earlier case left its value behind.
        snap->contentVector = {};
    }
    // Local to the content, so the result does not change as the list scrolls. There is no bounds
    // check: i must be below the number of panels built.
    float panelX(int i) const { return snap->instPans[i]->transform().localPosition().x; }
    Vec3 panelScale(int i) const { return snap->instPans[i]->transform().localScale(); }

    SceneFixture f{kStep};
    ScrollView* view = nullptr;
    RectTransform* content = nullptr;
    SnapScrolling* snap = nullptr;
};

TEST_F(SnapList, PanelsStandTheTemplateWidthPlusTheOffsetApart) {
    build();
    ASSERT_EQ(snap->instPans.size(), 3u);
    // The positions below rest on this width: 300 + 50 = 350 for panel 1, and twice that for panel
    // 2.
    ASSERT_EQ(snap->instPans[0]->getComponent<RectTransform>()->sizeDelta.x, 300) << "GaragePanel is not 300 wide";
    EXPECT_EQ(snap->instPans[0]->parent(), &content->object());
    EXPECT_EQ(panelX(0), 0);
    EXPECT_EQ(panelX(1), 350);
    EXPECT_EQ(panelX(2), 700);
    // pansPos holds the content position that brings a panel to the snap point, hence the opposite
    // sign: panel 1 stands at 350, so the content must move to -350.
    EXPECT_EQ(snap->pansPos[0].x, 0);
    EXPECT_EQ(snap->pansPos[1].x, -350);
    EXPECT_EQ(snap->pansPos[2].x, -700);
    // The console reads them too, and cannot write them.
    const engine::FieldInfo* pansPos = snap->classInfo()->field("pansPos");
    ASSERT_NE(pansPos, nullptr);
    EXPECT_EQ(pansPos->read(*snap), (engine::Json{{0, 0}, {-350, 0}, {-700, 0}}));
    EXPECT_TRUE(pansPos->readOnly());
}

TEST_F(SnapList, TheNearestPanelIsPickedAndATieGoesToTheLowerOne) {
    build();
    snap->Scrolling(true);  // hold the content still
    // Halfway between the snap points 0 and -350: both are 175 away, and the lower index wins. One
    // unit further, at -176, the distances are 176 and 174, so panel 1 is nearer.
    content->setAnchoredPosition({-175, 0});
    f.frames(1);
    EXPECT_EQ(snap->selectedPanID, 0);
    content->setAnchoredPosition({-176, 0});
    f.frames(1);
    EXPECT_EQ(snap->selectedPanID, 1);
    // Far beyond the last snap point at -700 the last panel is still the nearest, so the selection
    // stays a valid index.
    content->setAnchoredPosition({-9000, 0});
    f.frames(1);
    EXPECT_EQ(snap->selectedPanID, 2);
}

// One release speed with the outcome after a single step. The two flags are separate because their
// limits differ: a speed of exactly 400 glides yet keeps inertia.
struct ReleaseCase {
    float speed;
    bool glides;
    bool inertiaAfter;
};

TEST_F(SnapList, GlidesOnlyAtOrBelow400AndStopsInertiaOnlyBelow) {
    const ReleaseCase cases[] = {
        {600, false, true},     // fast: the view's own glide carries on
        {-600, false, true},    // either way
        {400.5f, false, true},  //
        {400, true, true},      // at 400: glides, inertia left on this step
        {-400, true, true},     //
        {399.5f, true, false},  // slower: glides, inertia off
        {0, true, false},       //
    };
    build();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        // From -300, panel 1 is 50 away and panel 0 is 300 away, so a glide heads for -350. With t
        // = 10 x 0.02 = 0.2, smoothstep gives 0.04 x (3 - 0.4) = 0.104, and the content goes to
        // -305.2. The release also turns inertia back on, so each case starts alike.
        release(-300, c.speed);
        f.frames(1);
        // The glide covers smoothstep(10 x 0.02) = 0.104 of the way to panel 1 at -350.
        if (c.glides)
            EXPECT_NEAR(snap->contentVector.x, -300 + 0.104f * -50, 1e-3);
        else
            EXPECT_EQ(snap->contentVector.x, 0);
        EXPECT_EQ(view->inertia, c.inertiaAfter);
    }
}

TEST_F(SnapList, NothingGlidesDuringADragEvenPastAnEndAndTheReleaseSnapsBack) {
    build();
    // Switched off first, so that finding it on after beginDrag proves the drag start turned it
    // on.
    view->inertia = false;
    view->beginDrag();  // wired to Scrolling(true)
    EXPECT_TRUE(snap->isScrolling);
    EXPECT_TRUE(view->inertia);
    // The content now stands 120 to the right of panel 0's snap point. Ten frames without movement
    // show that the list leaves it alone while isScrolling is set, even though its speed would
    // allow a glide.
    view->dragBy({120, 0});  // past the first panel's end
    f.frames(10);
    EXPECT_EQ(content->anchoredPosition().x, 120);
    EXPECT_TRUE(view->inertia);

    view->endDrag(0);  // wired to Scrolling(false)
    EXPECT_FALSE(snap->isScrolling);
    f.frames(1);
    EXPECT_FALSE(view->inertia);
    // Each step covers 0.104 of the distance left, so 120 shrinks to under 0.5 in about 50 steps.
    // Three seconds are 150 steps, which leaves a wide margin.
    f.run(3);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 0.5);
    EXPECT_EQ(snap->selectedPanID, 0);
}

TEST_F(SnapList, PanelsGrowAtTheSnapPointAndShrinkAwayFromIt) {
    build();
    snap->Scrolling(true);
    // Panel 1 is exactly at its snap point, while panels 0 and 2 are both 350 from theirs. That is
    // beyond twice the 50 gap, so they head for the smallest scale. The scales ease towards their
    // targets, so the test runs two seconds before it reads them.
    content->setAnchoredPosition({-350, 0});
    f.run(2);
    EXPECT_NEAR(panelScale(1).x, 1.3f, 1e-3);
    EXPECT_NEAR(panelScale(1).y, 1.3f, 1e-3);
    EXPECT_EQ(panelScale(1).z, 0);
    EXPECT_NEAR(panelScale(0).x, 0.8f, 1e-3);
    EXPECT_NEAR(panelScale(2).y, 0.8f, 1e-3);
    EXPECT_NEAR(snap->pansScale[1].x, 1.3f, 1e-3);
}

TEST_F(SnapList, EachPanelIsCopiedFromItsVariantAndItsWiringStaysInsideItsCopy) {
    // Prefs are in place before build creates the cards, which carry ScriptMoney components.
    f.usePrefs();
    build(2, 20, "EngineCard", {"EngineCardUaz", "EngineCardOka"});
    ASSERT_EQ(snap->instPans.size(), 2u);
    EXPECT_EQ(panelX(1), 200 + 20) << "the card's width plus the gap";
    // The names run Engine1 then Engine0, against the panel order, so a card named or filled by
    // its panel index instead of its variant would fail.
    const struct {
        const char* name;
        const char* title;
        int price;
    } expected[] = {{"Engine1", "Вездеход 2.7", 900}, {"Engine0", "Малютка 0.7", 500}};
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(snap->instPans[i].get(), nullptr);
        Object& card = *snap->instPans[i].get();
        EXPECT_EQ(card.name(), expected[i].name);
        EXPECT_EQ(card.findChild("Name")->getComponent<Text>()->text, expected[i].title);
        auto* unlock = card.getComponent<ScriptMoney>();
        ASSERT_NE(unlock, nullptr);
        EXPECT_EQ(unlock->purch, expected[i].price);
        // The references must point into this copy. If they still pointed at another card or at
        // the template, a press on one card would act on a different one.
        EXPECT_EQ(unlock->Kupit.get(), card.findChild("BuyButton")) << "each card buys through its own button";
        EXPECT_EQ(unlock->Give.get(), card.findChild("FitButton"));
        auto& buy = card.findChild("BuyButton")->getComponent<Button>()->onClick.bindings;
        // Guards the index below, and also shows that copying did not double the binding.
        ASSERT_EQ(buy.size(), 1u);
        EXPECT_EQ(buy[0].target.get(), &card);
    }
}

struct ScaleCase {
    float distance;
    float scaleOffset;
    int panOffset;
    float target;
};

// The target is scaleOffset x panOffset / distance, held between 0.5 and 1, plus 0.3. At distance
// 75 with a gap of 50 that is 0.667 + 0.3 = 0.967; at 100 it is 0.5 + 0.3 = 0.8. The zero rows
// cover 0 / 0. In the 1e-40 rows, dividing 1 by the distance would overflow a float to infinity,
// and infinity times 0 is NaN.
TEST(SnapScale, TargetsRunFrom08To13AndAreNeverNaN) {
    const ScaleCase cases[] = {
        {0, 1, 50, 1.3f},   // at the snap point
        {0, 0, 50, 1.3f},   // at the point with no growth at all
        {0, 1, 0, 1.3f},    // at the point with no gap
        {50, 1, 50, 1.3f},  // within scaleOffset x panOffset
        {75, 1, 50, 0.3f + 50.0f / 75},
        {100, 1, 50, 0.8f},     // twice that distance
        {900, 1, 50, 0.8f},     // far
        {10, 1, 0, 0.8f},       // no gap: nothing grows away from the point
        {1e-40f, 0, 50, 0.8f},  // a tiny distance cannot make inf x 0
        {1e-40f, 10, 500, 1.3f},
    };
    for (const auto& c : cases) {
        float s = SnapScrolling::targetScale(c.distance, c.scaleOffset, c.panOffset);
        // A NaN also fails here, because no comparison with NaN holds.
        EXPECT_NEAR(s, c.target, 1e-5) << c.distance << " " << c.scaleOffset << " " << c.panOffset;
    }
}

TEST_F(SnapList, OnePanelWithNoGapSnapsToZeroAndStaysFinite) {
    build(1, 0);
    ASSERT_EQ(snap->pansPos.size(), 1u);
    EXPECT_EQ(snap->pansPos[0].x, 0);
    // Speed 0 is under the glide limit, so the list itself brings the content back from -80.
    release(-80, 0);
    f.run(3);
    EXPECT_EQ(snap->selectedPanID, 0);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 0.5);
    // With no gap nothing grows short of the exact snap point.
    EXPECT_TRUE(std::isfinite(panelScale(0).x));
    EXPECT_NEAR(panelScale(0).x, 0.8f, 1e-3);
}

// Whether two rotations turn the axes the same way.
void expectSameRotation(Quat a, Quat b) {
    // Two axes are enough, since they fix the third. Turned vectors are compared instead of
    // quaternion parts because q and -q are the same rotation with opposite signs.
    for (Vec3 v : {Vec3::forward(), Vec3::up()}) {
        Vec3 ra = a * v, rb = b * v;
        EXPECT_NEAR(ra.x, rb.x, 1e-5);
        EXPECT_NEAR(ra.y, rb.y, 1e-5);
        EXPECT_NEAR(ra.z, rb.z, 1e-5);
    }
}

// The car is turned about y and the first hood about z, so a hood's own x differs from the
// world's. A turn about the wrong axis would end in another rotation.
TEST(Bonnet, OpenTurnsAboutEachObjectsOwnXAndBackUndoesIt) {
    SceneFixture f;
    Object& car = f.create("Car");
    car.transform().setLocalEulerAngles({0, 90, 0});
    Object& hood = f.create("Hood", &car);
    hood.setTag("Kapot");
    hood.transform().setLocalEulerAngles({0, 0, 30});
    Object& hood2 = f.create("Hood2", &car);
    hood2.setTag("Kapot2");
    Quat start1 = hood.transform().localRotation(), start2 = hood2.transform().localRotation();
    auto& b = f.create("Garage").addComponent<openhoodcar>();
    f.frames(1);

    // Looks the two parts up by their tags and fills Kapot and Kapot2, which the asserts check
    // before the hood is opened.
    b.findhood();
    ASSERT_EQ(b.Kapot.get(), &hood);
    ASSERT_EQ(b.Kapot2.get(), &hood2);
    b.openhood();
    // Called twice because the turns add up: two calls end half a turn from the start, and two
    // calls of back return to it.
    b.openhood();
    expectSameRotation(hood.transform().localRotation(), start1 * Quat::angleAxis(-180, Vec3::right()));
    expectSameRotation(hood2.transform().localRotation(), start2 * Quat::angleAxis(180, Vec3::right()));
    b.back();
    b.back();
    expectSameRotation(hood.transform().localRotation(), start1);
    expectSameRotation(hood2.transform().localRotation(), start2);
}

TEST(GraphicsSettings, QualityEntriesMapTo035AndOthersChangeNothing) {
    // The level starts at 1, which none of the valid entries 0, 1 and 2 gives, so an entry that
    // changes nothing can be told from one that does.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 3}, {2, 5}, {3, 1}, {-1, 1}};
    for (auto [entry, level] : cases) {
        SceneFixture f;
        auto& quality = f.runtime.services().emplace<GraphicsQuality>(nullptr, 1);
        auto& drop = f.create("Quality").addComponent<QualityChangeDrop>();
        f.frames(1);
        drop.InputMenu(entry);
        EXPECT_EQ(quality.level(), level) << "entry " << entry;
        EXPECT_TRUE(quality.applyExpensiveChanges());
    }
}

TEST(GraphicsSettings, ShadowEntriesGiveSoftOrNoneAndOthersChangeNothing) {
    // The light starts as "hard", which no entry sets, so the last two rows show that an unknown
    // entry leaves the light as it was.
    const std::pair<int, const char*> cases[] = {{1, "soft"}, {0, "none"}, {2, "hard"}, {-1, "hard"}};
    for (auto [entry, shadows] : cases) {
        SceneFixture f;
        auto& light = f.create("Sun").addComponent<Light>();
        light.shadows = "hard";
        auto& drop = f.create("Shadows").addComponent<ShadowDropDown>();
        drop.light1 = &light;
        f.frames(1);
        drop.InputMenu(entry);
        EXPECT_EQ(light.shadows, shadows) << "entry " << entry;
    }
}

}  // namespace
