// Test entry: every class of this layer and below is registered before the tests run.
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"

int main(int argc, char** argv) {
    engine::registerEngineTypes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
