// Getting in and out of the player's car on a real frame loop: the opening entry on game
// time, the walker's place on leaving, the keys, the repair and seating without switching.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "game/freeroam/ExitEnter.h"
#include "game/state/money.h"
#include "kits/enginesound/EngineSound.h"
#include "tests/game/freeroam/FreeroamScene.h"

using namespace engine;
using namespace game;
using freeroam_test::near;

namespace exit_enter_test {

// The level's player rig as scene data lays it out, with the car parked (no physics) so
// positions can be checked exactly.
struct Rig : ::testing::Test, freeroam_test::FreeroamScene {
    // The rig leaves each state opposite to what expectDriving() looks for: controls hidden,
    // camera and box collider off, canControl false, the walker under its own root. A check that
    // passes after an entry therefore shows that the entry made the change. The root is turned 40
    // degrees and the car 70, so a mix-up of local and world space shows in the numbers.
    Rig() {
        car = &parkedCar({20, 2, -7}, Quat::fromEuler({10, 70, 0}));
        car->canControl = false;
        Object& root = create("FullPlayer");
        root.transform().setPositionAndRotation({5, 0, 5}, Quat::fromEuler({0, 40, 0}));
        walker = &create("Player", &root);
        walker->setTag("Player1");
        walker->transform().setPosition({6, 0, 5});
        walker->addComponent<CharacterController>();
        walker->addComponent<BoxCollider>().setEnabled(false);
        skin = &create("Skin", walker);
        controls = &create("VehicleComponents");
        controls->setTag("VehicleComponents");
        controls->hide();
        Object& camera = create("CarCamera");
        cam = &camera.addComponent<Camera>();
        cam->setEnabled(false);
        close = &create("CloseButton");
        close->hide();
        // ExitEnter is not handed this object or the car, so it has to find both itself. The key
        // test shows that hiding this one blocks the Enter key.
        sest = &create("Sest");

        ee = &create("ExitEnter").addComponent<ExitEnter>();
        ee->cam = cam;
        ee->FullPlayer = &root;
        ee->SKIN = skin;
        ee->Player = walker;
        ee->VehicleComponents = controls;
        ee->closeBtn = close;
    }

    Object& carObject() { return car->object(); }
    // Being seated is judged by the hierarchy alone; expectDriving() also compares positions.
    bool seated() { return walker->parent() == &carObject(); }

    // FullPlayer can be inactive while the walker still counts as present only because the entry
    // moves the walker out from under it and onto the car. The walker's two colliders swap roles:
    // the character controller goes off and the box goes on, the reverse of walking.
    void expectDriving() {
        EXPECT_TRUE(car->canControl);
        EXPECT_TRUE(cam->enabled());
        EXPECT_FALSE(ee->FullPlayer->activeSelf());
        EXPECT_TRUE(controls->activeSelf());
        EXPECT_FALSE(skin->activeSelf());
        EXPECT_FALSE(walker->getComponent<CharacterController>()->enabled());
        EXPECT_TRUE(walker->getComponent<BoxCollider>()->enabled());
        EXPECT_TRUE(seated());
        EXPECT_TRUE(near(walker->transform().position(), carObject().transform().position()));
    }

    // Holds the action for one frame and releases it for another, so a second press of the same
    // action counts as a new one. Each call advances the scene by two frames.
    void press(Action a) {
        runtime.input().setAction(a, true);
        frames(1);
        runtime.input().setAction(a, false);
        frames(1);
    }

    kits::vehicle::CarController* car;
    Object* walker;
    Object* skin;
    Object* controls;
    Object* close;
    Object* sest;
    Camera* cam;
    ExitEnter* ee;
};

}  // namespace exit_enter_test
using namespace exit_enter_test;

// Checks at 1.95 s and 2.05 s bracket the two-second delay. The close button starts hidden and
// comes up with this entry.
TEST_F(Rig, OpeningEntrySeatsThePlayerAfterTwoSecondsOfGameTime) {
    run(1.95);
    EXPECT_FALSE(seated());
    EXPECT_FALSE(close->activeSelf());
    run(0.1);
    expectDriving();
    EXPECT_TRUE(close->activeSelf());
}

// Game time stands at 1.0 s through the ten stopped seconds, then reaches 1.95 s and 2.05 s. A
// delay counted on real time would seat the player during the stop, and one that restarted on
// standgame() would still be waiting at the end.
TEST_F(Rig, StopgameHoldsTheOpeningEntryUntilStandgame) {
    run(1.0);
    ee->stopgame();
    run(10.0);
    EXPECT_EQ(runtime.timeScale(), 0);
    EXPECT_FALSE(seated());
    ee->standgame();
    run(0.95);
    EXPECT_FALSE(seated()) << "only one of the two seconds had passed before the pause";
    run(0.1);
    expectDriving();
}

TEST_F(Rig, ExitStandsTheWalkerThreeMetresAlongWorldMinusXUpright) {
    run(2.1);
    ASSERT_TRUE(seated());
    ee->exit();
    // The car is turned 70 degrees and pitched: the offset still follows the world's X axis.
    Vec3 carAt = carObject().transform().position();
    // With the car at (20, 2, -7) the walker lands at (17, 2, -7), keeping the car's height.
    EXPECT_TRUE(near(walker->transform().position(), carAt - Vec3{3, 0, 0}));
    EXPECT_TRUE(near(walker->transform().up(), Vec3::up()));
    // Facing world +Z means the rotation is set in world space, since the walker goes back under a
    // root that is itself turned 40 degrees.
    EXPECT_TRUE(near(walker->transform().forward(), Vec3::forward()));
    EXPECT_EQ(walker->parent(), ee->FullPlayer.get());
    EXPECT_FALSE(car->canControl);
    EXPECT_FALSE(cam->enabled());
    EXPECT_TRUE(ee->FullPlayer->activeSelf());
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_TRUE(skin->activeSelf());
    EXPECT_TRUE(walker->getComponent<CharacterController>()->enabled());
    EXPECT_FALSE(walker->getComponent<BoxCollider>()->enabled());
}

TEST_F(Rig, EnterTwiceLeavesThePlayerDrivingAtTheCarsCurrentPlace) {
    run(2.1);
    ee->exit();
    // The car is now about 60 metres from where the walker was left, and enter() still seats the
    // player: it reads the car's place at the moment of the call and sets no limit on distance.
    carObject().transform().setPosition({-40, 1, 12});
    ee->enter();
    // A second enter() while seated must change nothing; a toggle would put the player out again.
    ee->enter();
    expectDriving();
}

TEST_F(Rig, KeysGetInOnlyWhereTheGetInButtonIsOfferedAndOutOnlyWhenSeated) {
    run(2.1);
    press(Action::Enter);  // no door trigger hides the button here: entering again keeps the seat
    ASSERT_TRUE(seated());
    press(Action::Exit);
    EXPECT_FALSE(seated());
    Vec3 outside = walker->transform().position();
    press(Action::Exit);  // walking: the key does nothing, the walker stays put
    EXPECT_TRUE(near(walker->transform().position(), outside));
    // The key depends on this object being shown, while enter() called directly does not go
    // through the key. Showing it again below makes the same key work, so the refusal leaves
    // nothing behind.
    sest->hide();
    press(Action::Enter);
    EXPECT_FALSE(seated()) << "no get-in button offered";
    sest->show();
    press(Action::Enter);
    expectDriving();

    press(Action::Pause);
    EXPECT_EQ(runtime.timeScale(), 0);
    // The second press has to be read while the time scale is 0, so the key handling cannot depend
    // on game time passing.
    press(Action::Pause);
    EXPECT_EQ(runtime.timeScale(), 1);
}

TEST_F(Rig, CharacterpointSeatsTheWalkerStartsTheEngineSoundAndLiftsTheCarToTheTop) {
    Object& holder = create("Holder");
    // Gives the car a parent, so that the null parent checked below is a real change.
    carObject().setParent(&holder, true);
    Object& sounds = create("Sounds");
    auto& sound = sounds.addComponent<kits::enginesound::EngineSound>();
    sound.setEnabled(false);
    walker->hide();
    // One frame initialises the components and stays far short of the two-second opening entry, so
    // the seating checked below comes from characterpoint() alone.
    frames(1);

    ee->characterpoint();
    EXPECT_TRUE(seated());
    EXPECT_TRUE(walker->activeSelf());
    EXPECT_FALSE(skin->activeSelf());
    EXPECT_TRUE(sound.enabled());
    EXPECT_EQ(carObject().parent(), nullptr);
    EXPECT_TRUE(near(walker->transform().position(), carObject().transform().position()));
    // Camera and controls are left as they were.
    EXPECT_FALSE(cam->enabled());
    EXPECT_FALSE(car->canControl);
}

// The component is used without a scene, so the repair may touch nothing but the global balance.
// In the last case 50 is taken from ten above the minimum; plain 32-bit arithmetic would pass the
// end of the range, so the result has to be clamped.
TEST(ExitEnterRepair, ChargesFiftyWithNoCheckOfTheBalance) {
    struct Case {
        int32_t before, after;
    };
    for (Case c : {Case{30, -20},                       // below zero is allowed
                   Case{50, 0},                         //
                   Case{INT32_MIN + 10, INT32_MIN}}) {  // stops at the bottom, never wraps
        money::moneyy = c.before;
        ExitEnter e;
        e.repairMONEY();
        EXPECT_EQ(money::moneyy, c.after) << c.before;
    }
    // The balance is global and outlives the test, so it is put back to zero for whichever test
    // runs next.
    money::moneyy = 0;
}
