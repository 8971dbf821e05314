// `drivetown check` on scenery a car can reach: solid-looking shapes need something solid
// where they stand; flat, high and moving ones do not.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/ContentCheck.h"

namespace {

// One scene and the verdict expected for it. A reported Thing has to be the first object with its
// Renderer as first component, because the test compares the whole message, including
// /objects/0/components/0. Objects after it are there to guard it or to fail to.
struct Layout {
    const char* what;
    const char* objects;  // the scene's objects, JSON
    // False means more than Thing being left out: the scene must then give no problems at all.
    bool reported;        // whether the object named "Thing" is reported
};

// Found by argument-dependent lookup, so it has to stay in the namespace of Layout. Without it a
// failing case would be shown as raw bytes, and its test name carries only an index.
void PrintTo(const Layout& l, std::ostream* os) { *os << l.what; }

class UnguardedSolids : public ::testing::TestWithParam<Layout> {};

TEST_P(UnguardedSolids, ReportsReachableSolidsWithNothingSolidThere) {
    // The process id keeps test processes running side by side off each other's file. Cases within
    // one process run in turn and can share the name, since each removes the file after the check.
    const std::string file = ::testing::TempDir() + "unguarded_" + std::to_string(getpid()) + ".json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before checkContent opens it.
    std::ofstream(file) << "{\"objects\": [" << GetParam().objects << "]}";
    std::vector<std::string> problems = engine::checkContent({file});
    std::remove(file.c_str());
    if (GetParam().reported) {
        // Must stop the test on a wrong count, as problems[0] does not exist when nothing was
        // reported.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0],
                  file + ": /objects/0/components/0: \"Thing\" looks solid within a car's reach but has no collider");
    } else {
        // The message is evaluated only on failure, so front() is never called on an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
}

// Several cases turn on heights, taking box and sphere meshes as one unit across. The sand's top
// is at -0.5 + 0.5 = 0. The dune reaches -4 + 8 = 4 and is reported; the hump reaches only -3.8 +
// 4 = 0.2 and is not. The pavement's top at 0.16 overlaps the trunk's foot at 0.15 yet does not
// guard it. The stand's wall covers -5 to 5 in x and z, so it guards a Thing at (3, 1, 2) but not
// one at (30, 1, 2).
INSTANTIATE_TEST_SUITE_P(
    Check, UnguardedSolids,
    ::testing::Values(
        Layout{"a wall drawn without a collider", R"({"name": "Thing", "position": [0, 1, 0], "scale": [4, 2, 0.5],
        "components": [{"type": "Renderer", "mesh": "box"}]})",
               true},
        Layout{"a tree trunk without a collider",
               R"({"name": "Thing", "position": [0, 1.5, 0], "scale": [0.6, 1.5, 0.6],
        "components": [{"type": "Renderer", "mesh": "cylinder"}]})",
               true},
        Layout{"its own collider", R"({"name": "Thing", "position": [0, 1, 0], "scale": [4, 2, 0.5],
        "components": [{"type": "Renderer", "mesh": "box"}, {"type": "BoxCollider"}]})",
               false},
        Layout{"a trigger is not solid", R"({"name": "Thing", "position": [0, 1, 0],
        "components": [{"type": "Renderer", "mesh": "box"}, {"type": "BoxCollider", "isTrigger": true}]})",
               true},
        Layout{"one wall for a whole stand", R"({"name": "Thing", "position": [3, 1, 2],
        "components": [{"type": "Renderer", "mesh": "box"}]},
        {"name": "Wall", "position": [0, 2, 0], "components": [{"type": "BoxCollider", "size": [10, 4, 10]}]})",
               false},
        Layout{"the pavement a trunk stands on does not stop a car at it",
               R"({"name": "Thing", "position": [0, 1.65, 0], "scale": [0.4, 3, 0.4],
        "components": [{"type": "Renderer", "mesh": "box"}]},
        {"name": "Pavement", "position": [0, 0.08, 0], "components": [{"type": "BoxCollider", "size": [4, 0.16, 40]}]})",
               true},
        Layout{"a dune sunk through the sand is not guarded by the sand",
               R"({"name": "Thing", "position": [0, -4, 0], "scale": [70, 16, 48],
        "components": [{"type": "Renderer", "mesh": "sphere"}]},
        {"name": "Sand", "position": [0, -0.5, 0], "scale": [200, 1, 200], "components": [{"type": "BoxCollider"}]})",
               true},
        Layout{"a dune with its own mesh collider", R"({"name": "Thing", "position": [0, -4, 0], "scale": [70, 16, 48],
        "components": [{"type": "Renderer", "mesh": "sphere"}, {"type": "MeshCollider", "mesh": "sphere"}]},
        {"name": "Sand", "position": [0, -0.5, 0], "scale": [200, 1, 200], "components": [{"type": "BoxCollider"}]})",
               false},
        Layout{"a hump barely out of the sand is driven over",
               R"({"name": "Thing", "position": [0, -3.8, 0], "scale": [20, 8, 20],
        "components": [{"type": "Renderer", "mesh": "sphere"}]},
        {"name": "Sand", "position": [0, -0.5, 0], "scale": [200, 1, 200], "components": [{"type": "BoxCollider"}]})",
               false},
        Layout{"a wall elsewhere does not count", R"({"name": "Thing", "position": [30, 1, 2],
        "components": [{"type": "Renderer", "mesh": "box"}]},
        {"name": "Wall", "position": [0, 2, 0], "components": [{"type": "BoxCollider", "size": [10, 4, 10]}]})",
               true},
        Layout{"road paint is driven over", R"({"name": "Thing", "position": [0, 0.01, 0], "scale": [12, 0.02, 100],
        "components": [{"type": "Renderer", "mesh": "box"}]})",
               false},
        Layout{"a gantry's beam is out of reach", R"({"name": "Thing", "position": [0, 6.2, 0], "scale": [20, 0.8, 0.6],
        "components": [{"type": "Renderer", "mesh": "box"}]})",
               false},
        Layout{"a car carries its own colliders", R"({"name": "Car", "components": [{"type": "Rigidbody"}],
        "children": [{"name": "Thing", "position": [0, 0.6, 0], "components": [{"type": "Renderer", "mesh": "box"}]}]})",
               false}));

}  // namespace
