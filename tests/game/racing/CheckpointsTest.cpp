// The checkpoints and the position counter on real trigger volumes: which tags they answer
// to, what they switch, and the counted place with its "th-Place" text.
#include <gtest/gtest.h>

#include <string>

#include "game/racing/TriggerChackPlayer.h"
#include "game/racing/TriggerChackPoint.h"
#include "game/racing/TriggerNumRacing.h"
#include "tests/game/racing/RacingScene.h"

using namespace engine;
using namespace game;
using racing_test::RacingScene;

namespace {

// The expected activeSelf of a checkpoint's two objects. {true, false} is the starting state, so a
// row with that value means nothing was switched.
struct Switched {
    bool firstShown;
    bool secondShown;
};

// Each body passes both checkpoints, so a row also says what a tag does at the checkpoint meant
// for the other side.
struct CheckpointTagCase {
    const char* tag;
    Switched player;    // ChackPlayer1, ChackPlayer2 after that body passes
    Switched opponent;  // ChackAI1, ChackAI2
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CheckpointTagCase. Failures then show the tag instead of raw bytes.
void PrintTo(const CheckpointTagCase& c, std::ostream* os) { *os << '"' << c.tag << '"'; }

class Checkpoint : public ::testing::TestWithParam<CheckpointTagCase> {};

// Both checkpoints start with their first object shown and their second hidden.
TEST_P(Checkpoint, SwitchesItsObjectsForTheTagsItAnswersTo) {
    const CheckpointTagCase& c = GetParam();
    RacingScene f;
    Object& p1 = f.create("ChackPlayer1");
    Object& p2 = f.create("ChackPlayer2");
    Object& a1 = f.create("ChackAI1");
    Object& a2 = f.create("ChackAI2");
    p2.hide();
    a2.hide();
    auto& playerCheck = f.volume<TriggerChackPlayer>("PlayerCheck", {0, 1, 0});
    playerCheck.ChackPlayer1 = &p1;
    playerCheck.ChackPlayer2 = &p2;
    // Stands 20 along z from the player's checkpoint, so the two passes below enter one volume
    // each.
    auto& opponentCheck = f.volume<TriggerChackPoint>("OpponentCheck", {0, 1, 20});
    opponentCheck.ChackAI1 = &a1;
    opponentCheck.ChackAI2 = &a2;
    Object& b = f.body(c.tag);
    f.frames(2);

    // Traced for "Player": this pass hides ChackPlayer1 and shows ChackPlayer2, then the pass at z
    // 20 shows ChackAI2 and leaves ChackAI1 shown.
    f.pass(b, {0, 1, 0});
    f.pass(b, {0, 1, 20});
    EXPECT_EQ(p1.activeSelf(), c.player.firstShown);
    EXPECT_EQ(p2.activeSelf(), c.player.secondShown);
    EXPECT_EQ(a1.activeSelf(), c.opponent.firstShown);
    EXPECT_EQ(a2.activeSelf(), c.opponent.secondShown);
}

// "Player1" must change nothing although it begins with "Player": tags are matched whole, not by
// prefix.
INSTANTIATE_TEST_SUITE_P(
    Tags, Checkpoint,
    ::testing::Values(CheckpointTagCase{"Player", {false, true}, {true, true}},    // the player only shows ChackAI2
                      CheckpointTagCase{"AI", {true, false}, {false, true}},       // an opponent passes its own only
                      CheckpointTagCase{"Player1", {true, false}, {true, false}},  // the walker: nothing
                      CheckpointTagCase{"Untagged", {true, false}, {true, false}}));

// A counter volume with its text, two opponents and the player. NumOff is left unset, and a test
// that needs it wires it before the first pass. The constructor has already run two frames, so
// whatever a test sets on the counter comes after its start.
struct Counter : RacingScene {
    Counter() {
        numText = &text("NumText", "0");
        counter = &volume<TriggerNumRacing>("Counter", {0, 1, 0});
        counter->NumText = numText;
        ai1 = &body("AI");
        ai2 = &body("AI");
        player = &body("Player");
        frames(2);
    }
    Text* numText;
    TriggerNumRacing* counter;
    Object* ai1;
    Object* ai2;
    Object* player;
};

TEST(TriggerNumRacing, TwoOpponentsThenThePlayerMakeThirdPlace) {
    Counter f;
    Object& off = f.create("NumOff");
    f.counter->NumOff = &off;
    f.pass(*f.ai1);
    EXPECT_EQ(f.numText->text, "1");
    f.pass(*f.ai2);
    EXPECT_EQ(f.numText->text, "2");
    // The player counts like an opponent, taking Num from 2 to 3, but the text gets the place
    // suffix and NumOff is moved up to y 100.
    f.pass(*f.player);
    EXPECT_EQ(f.numText->text, "3th-Place");
    EXPECT_EQ(f.counter->Num, 3);
    EXPECT_EQ(off.transform().position(), (Vec3{0, 100, 0}));

    // An opponent after the player still counts while the volume stays where it is.
    f.pass(*f.ai1);
    // The opponent's entry writes the bare number again, so the player's place text is replaced.
    EXPECT_EQ(f.counter->Num, 4);
    EXPECT_EQ(f.numText->text, "4");
}

TEST(TriggerNumRacing, WhenTheCounterIsItsOwnNumOffThePlayersPassingEndsTheCount) {
    Counter f;
    // The volume moves itself away when the player passes, so the two later passes at the old spot
    // no longer enter it and the place text stays as the final result.
    f.counter->NumOff = &f.counter->object();
    f.pass(*f.ai1);
    f.pass(*f.player);
    ASSERT_EQ(f.numText->text, "2th-Place");
    f.pass(*f.ai2);
    f.pass(*f.ai1);
    EXPECT_EQ(f.counter->Num, 2);
    EXPECT_EQ(f.numText->text, "2th-Place");
}

// The place is the count before the player plus one: 20 opponents give "21th-Place". The suffix is
// fixed text and does not follow English ordinals.
TEST(TriggerNumRacing, ThePlaceSuffixIsTheSameForEveryNumber) {
    struct {
        int before;
        const char* text;
    } cases[] = {{0, "1th-Place"}, {1, "2th-Place"}, {10, "11th-Place"}, {20, "21th-Place"}, {21, "22th-Place"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Counter f;
        f.counter->Num = c.before;  // as scene data may start it
        f.pass(*f.player);
        EXPECT_EQ(f.numText->text, c.text);
    }
}

// The counter does not remember who has passed, so one opponent entering twice counts as two. The
// walker's tag adds nothing, or Num would be 3.
TEST(TriggerNumRacing, EveryEntryCountsAndOtherTagsDoNot) {
    Counter f;
    f.pass(*f.ai1);
    f.pass(*f.ai1);
    f.pass(f.body("Player1"));
    EXPECT_EQ(f.counter->Num, 2) << "the same opponent twice";
    EXPECT_EQ(f.numText->text, "2");
}

TEST(TriggerNumRacing, WithoutItsTextThePlayersEntryStillCountsButNothingMoves) {
    Counter f;
    Object& off = f.create("NumOff");
    // Starts away from the origin and from y 100, so an unchanged position shows that the move did
    // not happen.
    off.transform().setPosition({5, 0, 5});
    f.counter->NumOff = &off;
    f.counter->NumText = nullptr;
    f.pass(*f.player);
    EXPECT_EQ(f.counter->Num, 1);
    EXPECT_EQ(off.transform().position(), (Vec3{5, 0, 5}));
}

}  // namespace
