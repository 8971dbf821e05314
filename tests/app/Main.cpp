// Test entry: every class of this layer and below is registered before the tests run.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/GameTypes.h"

int main(int argc, char** argv) {
    game::registerGameTypes();
    ::testing::InitGoogleTest(&argc, argv);
    // The games these tests start never read or write the player's settings or logs: a
    // folder of this process stands in for the config and state folders.
    const std::string own = ::testing::TempDir() + "drivetown_home_" + std::to_string(getpid());
    setenv("XDG_CONFIG_HOME", (own + "/config").c_str(), 1);
    setenv("XDG_STATE_HOME", (own + "/state").c_str(), 1);
    return RUN_ALL_TESTS();
}
