// The desert ring: the dunes round it are sand a car drives up and over, not pictures it
// drives through.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/app/GameRun.h"

TEST(DesertPlay, ACarDrivenAtADuneClimbsOverIt) {
    // The east dune stands 4 m out of the sand at (165, 0), 21 m either side of its crest
    // along z; the car starts 40 m short of its foot and is driven straight at it.
    std::string script = "frames 2\nmove vehicle 165 1 -60\ninput throttle 1\n";
    for (int i = 0; i < 8; ++i) script += "run 1\nvehicle\n";
    app_test::RunResult r = app_test::runGame(script, "--prefs :memory: --scene 6");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto v = r.values();
    ASSERT_EQ(v.size(), 8u);

    float highest = 0, furthest = -1e9f;
    for (const auto& car : v) {
        ASSERT_TRUE(car.is_object()) << "no player car";
        highest = std::max(highest, car["position"][1].get<float>());
        furthest = std::max(furthest, car["position"][2].get<float>());
    }
    // Through the dune, the car would stay at its ride height, half a metre up.
    EXPECT_GT(highest, 3.5f) << "the car never went up the dune";
    EXPECT_LT(highest, 6.0f) << "the car flew off the dune";
    EXPECT_GT(furthest, 5.0f) << "the car stopped at the dune instead of climbing over its crest";
}
