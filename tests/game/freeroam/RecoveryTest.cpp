// Recovery and world helpers: reset of a moving car, the starting turn, the distance switch
// and the arrow's move in the hierarchy.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/freeroam/ArrowAttach.h"
#include "game/freeroam/Offholder.h"
#include "game/freeroam/ResetCar.h"
#include "game/freeroam/ofccar.h"
#include "tests/game/freeroam/FreeroamScene.h"

using namespace engine;
using namespace game;
using freeroam_test::FreeroamScene;
using freeroam_test::near;

// Two points far apart show which one is in use: the one assigned by the scene at 1.0 s, and the
// object named "Reset" once the look-up has run, checked at 2.1 s.
TEST(ResetCar, PutsAMovingCarAtTheResetPointWithItsVelocityAndHeading) {
    FreeroamScene f;
    f.ground(800);
    auto& car = f.car({0, 0.6f, -300});
    Object& fromScene = f.create("Start");
    fromScene.transform().setPosition({50, 3, 0});
    Object& point = f.create("Reset");
    point.transform().setPosition({0, 0.6f, 100});
    auto& r = f.create("ResetCar").addComponent<ResetCar>();
    r.spawnpoint = &fromScene;
    f.run(1.0);
    EXPECT_EQ(r.spawnpoint.get(), &fromScene) << "the scene's point serves until the look-up";
    f.run(1.1);
    EXPECT_EQ(r.spawnpoint.get(), &point);

    f.runtime.input().setAxis(Axis::Throttle, 1);
    while (car.speedKmh() < 50) f.frames(1);
    Rigidbody& body = *car.object().getComponent<Rigidbody>();
    // Taken immediately before reset() with no frame in between, so the values after it can be
    // compared almost exactly: no physics step has had a chance to alter them.
    Vec3 velocity = body.velocity();
    Quat heading = car.object().transform().rotation();
    r.reset();
    EXPECT_TRUE(near(car.object().transform().position(), point.transform().position()));
    EXPECT_TRUE(near(body.velocity(), velocity, 1e-3f));
    EXPECT_EQ(car.object().transform().rotation(), heading);
    f.frames(1);
    // It carries on from there at speed, not from where it was.
    EXPECT_NEAR(car.object().transform().position().z, 100 + velocity.z * f.dt, 0.1f);
    // A body stopped by the move would read near zero; the margin below 50 leaves room for what
    // one frame of physics changes.
    EXPECT_GT(car.speedKmh(), 45);
}

TEST(ResetCar, ResetKeyResetsAndWithoutAResetObjectNothingMoves) {
    FreeroamScene f;
    auto& car = f.parkedCar({5, 0, 5});
    auto& r = f.create("ResetCar").addComponent<ResetCar>();
    // The look-up time has passed with no object named "Reset" in the scene, so the point stays
    // empty and reset() has to cope with that.
    f.run(2.1);
    EXPECT_FALSE(r.spawnpoint);
    r.reset();
    EXPECT_TRUE(near(car.object().transform().position(), {5, 0, 5}));

    // Set by hand after the look-up, which does not clear it again. The parked car has no
    // Rigidbody, so the reset must also work with only a transform to move.
    r.spawnpoint = &f.create("Elsewhere");
    r.spawnpoint->transform().setPosition({-8, 1, 2});
    f.runtime.input().setAction(Action::Reset, true);
    f.frames(1);
    EXPECT_TRUE(near(car.object().transform().position(), {-8, 1, 2}));
}

// Checks at 0.45 s and 0.55 s bracket a half-second delay. Until then the rotation is exactly
// untouched; a yaw of 90 then turns the car's forward from +Z to +X.
TEST(Offholder, TurnsTheCarToTheLevelsHeadingAfterItsDelay) {
    FreeroamScene f;
    auto& car = f.parkedCar();
    auto& o = f.create("Offholder").addComponent<Offholder>();
    o.rotateX = 0;
    o.rotateY = 90;
    o.rotateZ = 0;
    f.run(0.45);
    EXPECT_EQ(car.object().transform().rotation(), Quat::identity());
    f.run(0.1);
    EXPECT_TRUE(near(car.object().transform().forward(), Vec3::right()));
}

TEST(ofccar, ShownUpToAHundredMetresHiddenBeyondBothWays) {
    FreeroamScene f;
    auto& car = f.parkedCar();
    Object& thing = f.create("Thing");
    auto& rend = thing.addComponent<Renderer>();
    // The switch sits on an object of its own, so hiding Thing does not stop the component that
    // has to show it again.
    auto& o = f.create("Switch").addComponent<ofccar>();
    o.igrok = &thing;
    o.rend = &rend;
    struct Step {
        float x;
        bool shown;
    };
    for (Step s : {Step{100, true},   // exactly 100 is near enough
                   Step{101, false},  // beyond: object and renderer off
                   Step{100, true},   // and on again as soon as it is back
                   Step{250, false}}) {
        // Everything else stays at the origin, so the distance equals x. Moving along the negative
        // axis shows that it is a true length and not a signed difference.
        car.object().transform().setPosition({-s.x, 0, 0});
        f.frames(1);
        EXPECT_FLOAT_EQ(o.dist, s.x);
        EXPECT_EQ(thing.activeSelf(), s.shown) << s.x;
        EXPECT_EQ(rend.enabled(), s.shown) << s.x;
    }
}

TEST(ArrowAttach, MovesTheArrowUnderThePlayersParentInPlace) {
    FreeroamScene f;
    Object& holder = f.create("Holder");
    // The holder is both moved and turned, so an arrow that kept its local values on changing
    // parent would end up elsewhere in the world.
    holder.transform().setPositionAndRotation({3, 0, 3}, Quat::fromEuler({0, 45, 0}));
    Object& player = f.create("Player", &holder);
    Object& arrow = f.create("Arrow");
    arrow.transform().setPosition({7, 1, -2});
    auto& a = f.create("Attach").addComponent<ArrowAttach>();
    a.arrow = &arrow;
    a.player = &player;
    f.frames(1);
    // The arrow becomes the player's sibling, not its child: it takes the player's parent.
    EXPECT_EQ(arrow.parent(), &holder);
    EXPECT_TRUE(near(arrow.transform().position(), {7, 1, -2}));
}
