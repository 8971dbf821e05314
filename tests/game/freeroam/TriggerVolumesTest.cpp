// The door trigger and the traffic volume on real physics: which bodies they answer to.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/freeroam/OFtraffic.h"
#include "game/freeroam/enterexitcar.h"
#include "tests/game/freeroam/FreeroamScene.h"

using namespace engine;
using namespace game;

namespace {

struct Volume : freeroam_test::FreeroamScene {
    // A 4 m trigger box at the origin carrying behaviour B.
    template <class B>
    B& volume() {
        Object& v = create("Volume");
        v.addComponent<BoxCollider>().setSize({4, 4, 4});
        v.getComponent<BoxCollider>()->setIsTrigger(true);
        return v.addComponent<B>();
    }
    // A walking body with `tag`, standing well away from the volume.
    Object& body(const std::string& tag) {
        Object& o = create("Body");
        o.setTag(tag);
        o.transform().setPosition({30, 1, 0});
        o.addComponent<CharacterController>();
        return o;
    }
    // Carried there by its controller in one sweep, as walking carries it (a controller
    // only takes up a position set from outside when it next moves).
    void moveTo(Object& o, Vec3 at) {
        o.getComponent<CharacterController>()->move((at - o.transform().position()) / dt, dt);
        frames(3);
    }
};

struct TagCase {
    const char* tag;
    bool answers;
};
void PrintTo(const TagCase& c, std::ostream* os) { *os << '"' << c.tag << '"'; }

class DoorTrigger : public ::testing::TestWithParam<TagCase> {};

TEST_P(DoorTrigger, OffersTheGetInButtonOnlyToTheWalker) {
    Volume f;
    Object& sest = f.create("Sest");
    auto& door = f.volume<enterexitcar>();
    Object& b = f.body(GetParam().tag);
    f.frames(2);
    EXPECT_EQ(door.button.get(), &sest);
    EXPECT_FALSE(sest.activeSelf()) << "hidden from the first frame";

    f.moveTo(b, {0, 1, 0});
    if (GetParam().answers) {
        EXPECT_TRUE(sest.activeSelf());
        f.moveTo(b, {30, 1, 0});
        EXPECT_FALSE(sest.activeSelf());
    } else {
        EXPECT_FALSE(sest.activeSelf());
        sest.show();
        f.moveTo(b, {30, 1, 0});
        EXPECT_TRUE(sest.activeSelf()) << "leaving does not hide it either";
    }
}

INSTANTIATE_TEST_SUITE_P(Tags, DoorTrigger,
                         ::testing::Values(TagCase{"Player1", true},  // the walker: shown in, hidden out
                                           TagCase{"Player", false},  // the car
                                           TagCase{"Zombie", false},  // anyone else
                                           TagCase{"AI", false}));    // traffic and opponents

class TrafficVolume : public ::testing::TestWithParam<TagCase> {};

TEST_P(TrafficVolume, SwitchesTheTrafficOnForGoodForThePlayerTagOnly) {
    Volume f;
    Object& traffic = f.create("Traffic");
    traffic.hide();
    auto& v = f.volume<OFtraffic>();
    v.Traffic = &traffic;
    Object& b = f.body(GetParam().tag);
    f.frames(2);
    f.moveTo(b, {0, 1, 0});
    f.moveTo(b, {30, 1, 0});
    EXPECT_EQ(traffic.activeSelf(), GetParam().answers);
}

INSTANTIATE_TEST_SUITE_P(Tags, TrafficVolume,
                         ::testing::Values(TagCase{"Player", true},    // the player's car
                                           TagCase{"Player1", false},  // the player on foot
                                           TagCase{"AI", false}));

}  // namespace
