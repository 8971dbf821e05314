// Test entry: every class of this layer and below is registered before the tests run.
#include <gtest/gtest.h>

#include "game/GameTypes.h"

int main(int argc, char** argv) {
    game::registerGameTypes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
