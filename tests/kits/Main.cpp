// Test entry: every class of this layer and below is registered before the tests run.
#include <gtest/gtest.h>

#include "kits/KitTypes.h"

int main(int argc, char** argv) {
    kits::registerKitTypes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
