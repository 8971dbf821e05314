// The minimap's viewpoint keeps straight above the arrow, and the arrow rides the car.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/freeroam/MIniKarta.h"
#include "tests/game/freeroam/FreeroamScene.h"
#include "tests/support/Printers.h"

using namespace engine;
using namespace game;
using freeroam_test::FreeroamScene;
using freeroam_test::near;

namespace {

// The map component is not given the arrow: it finds it by the tag "Strelka", which is why the
// last test can take the arrow away by changing the tag. The view is pitched 90 degrees to look
// straight down.
struct Minimap : FreeroamScene {
    Minimap() {
        arrow = &create("Arrow");
        arrow->setTag("Strelka");
        Object& view = create("MapView");
        view.transform().setRotation(Quat::fromEuler({90, 0, 0}));
        map = &view.addComponent<MIniKarta>();
    }
    Vec3 viewAt() { return map->object().transform().position(); }
    Object* arrow;
    MIniKarta* map;
};

}  // namespace

class MinimapTurn : public ::testing::TestWithParam<Vec3> {};

// One frame is enough both to find the arrow and to place the view. The offset is along the
// world's up axis: taken along the arrow's own, the upside-down case would put the view at y =
// -100 instead of 100.
TEST_P(MinimapTurn, HoversAHundredStraightAboveTheArrowWhateverItsTurn) {
    Minimap f;
    f.arrow->transform().setPositionAndRotation({10, 0, -5}, Quat::fromEuler(GetParam()));
    f.frames(1);
    EXPECT_EQ(f.map->player.get(), f.arrow);
    EXPECT_TRUE(near(f.viewAt(), {10, 100, -5}));
    // Its own rotation is left alone.
    EXPECT_TRUE(near(f.map->object().transform().eulerAngles(), {90, 0, 0}, 1e-3f));
}

INSTANTIATE_TEST_SUITE_P(MIniKarta, MinimapTurn,
                         ::testing::Values(Vec3{0, 0, 0},        // unturned
                                           Vec3{0, 135, 0},      // a heading
                                           Vec3{30, 0, 0},       // nose up on a hill
                                           Vec3{0, 0, 180},      // upside down
                                           Vec3{-20, 60, 15}));  // all three

TEST(MIniKarta, ArrowRidesTheCarUpASlopeWithTheViewAlwaysAHundredAboveIt) {
    Minimap f;
    f.ground(800, -8);  // climbs towards +Z
    Quat tilt = Quat::angleAxis(-8, Vec3::right());
    // Turning the start point by the road's own tilt keeps the car 0.6 above the surface. It
    // starts about 41 metres below the origin, where the slope is lowest.
    auto& car = f.car(tilt * Vec3{0, 0.6f, -300}, tilt);
    // Far from the car, so the arrow's later position can only come from riding it.
    f.arrow->transform().setPosition({40, 0, 40});
    f.run(2.0);
    EXPECT_EQ(f.arrow->parent(), nullptr) << "not before 2.1 s";
    EXPECT_TRUE(near(f.viewAt(), {40, 100, 40}));
    f.run(0.15);
    ASSERT_EQ(f.arrow->parent(), &car.object());

    f.runtime.input().setAxis(Axis::Throttle, 1);
    float startY = car.object().transform().position().y;
    for (int i = 0; i < 600; ++i) {
        f.frames(1);
        Vec3 arrowAt = f.arrow->transform().position();
        // Checked after every frame while the car moves: a view placed before the arrow's final
        // position for that frame would trail behind and fail.
        ASSERT_TRUE(near(f.viewAt(), arrowAt + Vec3{0, 100, 0})) << "frame " << i;
    }
    EXPECT_GT(car.object().transform().position().y, startY + 10) << "the car climbed";
    // The arrow sits at the car's own origin, so attaching it does not keep the offset it had at
    // (40, 0, 40).
    EXPECT_TRUE(near(f.arrow->transform().position(), car.object().transform().position(), 1e-3f));
}

TEST(MIniKarta, PlayerArrowHandsTheArrowOverAndWithoutAnArrowTheViewStays) {
    Minimap f;
    f.parkedCar({3, 0, 3});
    Object& walker = f.create("OnFoot");
    f.map->playerFull = &walker;
    // Past the 2.1 s hand-over, so playerArrow() acts after the timed attachment and is not undone
    // by it.
    f.run(2.2);
    f.map->playerArrow();
    EXPECT_EQ(f.arrow->parent(), &walker);

    Minimap none;
    // Changed before the first frame, so the look-up finds no arrow and the view must keep its
    // place rather than jump to a default.
    none.arrow->setTag("Untagged");
    none.map->object().transform().setPosition({1, 2, 3});
    none.frames(2);
    EXPECT_TRUE(near(none.viewAt(), {1, 2, 3}));
}
