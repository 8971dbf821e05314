// Cached world values: after any change to a transform, an ancestor or the parent chain, every
// world query matches the chain composed from scratch, and worldVersion never repeats.
// Lines laid out as children (ChildPositions) are read again exactly when they change.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/ChildPositions.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using testing_support::SceneFixture;

namespace {

// Position, rotation and scale are carried beside the matrix instead of being extracted from it:
// an uneven scale above a rotation shears the matrix, and a sheared matrix no longer splits
// cleanly into the two.
struct World {
    Mat4 toWorld;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// The chain composed from the top, from local values only.
World reference(const Object& o) {
    // Reads just the local getters and the parent pointer, so a stale cached world value cannot
    // leak into the expected result.
    const Transform& t = o.transform();
    Mat4 local = Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
    // A top-level object ends the recursion: its local values are its world values.
    if (!o.parent()) return {local, t.localPosition(), t.localRotation(), t.localScale()};
    World p = reference(*o.parent());
    // The local position goes through the parent's full matrix, while rotations and scales are
    // each combined on their own. In Hierarchy, b sits at (0, 2, 1) with scale (2, 1, 0.5), so c's
    // local (1, 0, 4) lands at (2, 2, 3) in a's space.
    return {p.toWorld * local, p.toWorld.transformPoint(t.localPosition()),
            (p.rotation * t.localRotation()).normalized(), scale(p.scale, t.localScale())};
}

// An absolute tolerance. The cached and the recomputed chains may multiply in a different order,
// so their last float digits can differ at coordinates of this size.
constexpr float kTol = 1e-4f;

void expectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, kTol) << what;
    EXPECT_NEAR(a.y, b.y, kTol) << what;
    EXPECT_NEAR(a.z, b.z, kTol) << what;
}

// Checks the matrices, the pose, the lossy scale and the point and direction helpers of one object
// against the recomputed chain. It also fills the caches those queries use, which the tests rely
// on before they make a change.
void expectMatchesReference(const Object& o) {
    SCOPED_TRACE(o.name());
    const Transform& t = o.transform();
    World ref = reference(o);
    Mat4 m = t.localToWorld();
    Mat4 inv = t.worldToLocal();
    // The expected inverse comes from the recomputed matrix, so that matrix must be invertible
    // whenever this is called: no zero scale may be left in the chain.
    Mat4 refInv = ref.toWorld.inverse();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(m.m[i], ref.toWorld.m[i], kTol) << "localToWorld " << i;
        EXPECT_NEAR(inv.m[i], refInv.m[i], kTol) << "worldToLocal " << i;
    }
    expectNear(t.position(), ref.position, "position");
    // Compared component by component, so q and -q count as different although they turn a vector
    // the same way. The sign has to come out as in the reference as well.
    Quat q = t.rotation();
    EXPECT_NEAR(q.x, ref.rotation.x, kTol);
    EXPECT_NEAR(q.y, ref.rotation.y, kTol);
    EXPECT_NEAR(q.z, ref.rotation.z, kTol);
    EXPECT_NEAR(q.w, ref.rotation.w, kTol);
    expectNear(t.lossyScale(), ref.scale, "lossyScale");
    // Three different sizes with mixed signs, so a swapped axis or a lost sign shows up in the
    // result.
    Vec3 p{0.3f, -1.2f, 2.5f};
    expectNear(t.transformPoint(p), ref.toWorld.transformPoint(p), "transformPoint");
    expectNear(t.inverseTransformPoint(p), refInv.transformPoint(p), "inverseTransformPoint");
    // The direction is expected from the rotation alone. Taking it through the matrix would let
    // the scale stretch or bend it.
    expectNear(t.forward(), ref.rotation * Vec3::forward(), "forward");
}

// a > b > c > d, and e > f: two chains to move things between.
struct Hierarchy {
    // Has to stay the first member: the references below are initialised in declaration order, and
    // each one creates its object through this fixture.
    SceneFixture f;
    Object& a = f.create("a");
    Object& b = f.create("b", &a);
    Object& c = f.create("c", &b);
    Object& d = f.create("d", &c);
    Object& e = f.create("e");
    // The member is g because f is the fixture, but the object is named "f", and that is the name
    // the touched lists use.
    Object& g = f.create("f", &e);

    Hierarchy() {
        a.transform().setLocalPosition({10, 0, -3});
        a.transform().setLocalEulerAngles({0, 90, 0});
        b.transform().setLocalPosition({0, 2, 1});
        // The uneven scale sits above c's rotation, so c and d get sheared world matrices, the
        // hardest case for the inverse and for the separate rotation and scale.
        b.transform().setLocalScale({2, 1, 0.5f});
        c.transform().setLocalPosition({1, 0, 4});
        c.transform().setLocalEulerAngles({30, 0, 10});
        d.transform().setLocalPosition({0, -1, 2});
        e.transform().setLocalPosition({-5, 3, 0});
        e.transform().setLocalEulerAngles({0, 0, 45});
        g.transform().setLocalPosition({1, 1, 1});
        g.transform().setLocalScale({3, 3, 3});
    }
    // The order is fixed by the members and not by the parent chain, so an index means the same
    // object before and after a re-parenting.
    std::vector<Object*> all() { return {&a, &b, &c, &d, &e, &g}; }
};

// The touched list has to be complete, because the test demands an unchanged worldVersion from
// each object that is not named in it.
struct ChangeCase {
    const char* name;
    std::function<void(Hierarchy&)> change;
    // Objects whose world values (and so worldVersion) must have moved on.
    std::vector<const char*> touched;
};

// Lets gtest print a failing parameter by its name instead of dumping its bytes.
std::ostream& operator<<(std::ostream& os, const ChangeCase& c) { return os << c.name; }

class TransformCache : public ::testing::TestWithParam<ChangeCase> {};

// Fills the caches, makes one change, then checks values and versions of all six objects. An
// object whose cache went stale fails the value check, and one refreshed without need fails the
// version check.
TEST_P(TransformCache, EveryQueryMatchesTheChainAfterTheChange) {
    Hierarchy h;
    std::vector<uint64_t> before;
    for (Object* o : h.all()) {
        // Without this first pass the queries after the change could compute everything afresh,
        // and a missed invalidation would go unnoticed.
        expectMatchesReference(*o);  // fills every cache first
        before.push_back(o->transform().worldVersion());
    }

    GetParam().change(h);

    std::vector<Object*> all = h.all();
    for (size_t i = 0; i < all.size(); ++i) {
        expectMatchesReference(*all[i]);
        bool touched = false;
        for (const char* n : GetParam().touched) touched |= all[i]->name() == n;
        // Greater, not merely different: a version has to grow. For the others equality also
        // proves that the queries made in between do not raise it.
        if (touched)
            EXPECT_GT(all[i]->transform().worldVersion(), before[i]) << all[i]->name();
        else
            EXPECT_EQ(all[i]->transform().worldVersion(), before[i]) << all[i]->name();
    }
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Changes, TransformCache,
    ::testing::Values(ChangeCase{"MoveGrandparent",
                                 [](Hierarchy& h) {
                                     h.a.transform().setLocalPosition({-2, 7, 1});
                                 },
                                 {"a", "b", "c", "d"}},
                      ChangeCase{"TurnGrandparent",
                                 [](Hierarchy& h) {
                                     h.a.transform().setLocalEulerAngles({15, -40, 5});
                                 },
                                 {"a", "b", "c", "d"}},
                      ChangeCase{"ScaleParentUnevenly",
                                 [](Hierarchy& h) {
                                     h.c.transform().setLocalScale({0.5f, 4, 1.5f});
                                 },
                                 {"c", "d"}},
                      ChangeCase{"ScaleMiddleToZeroAndBack",
                                 [](Hierarchy& h) {
                                     // With x scaled to 0 the matrix has no inverse, so the
                                     // comparison waits until the scale is back. The query of d in
                                     // between caches values from the flattened chain, which the
                                     // second change has to replace.
                                     h.b.transform().setLocalScale({0, 1, 1});
                                     (void)h.d.transform().position();
                                     h.b.transform().setLocalScale({1, 1, 1});
                                 },
                                 {"b", "c", "d"}},
                      ChangeCase{"SetWorldPoseOfLeaf",
                                 [](Hierarchy& h) {
                                     // The world pose has to be turned into local values under a,
                                     // b and c. The reference is built from those resulting local
                                     // values, so this case checks that the queries agree with
                                     // them, not that d ends up at (1, 2, 3).
                                     h.d.transform().setPositionAndRotation({1, 2, 3}, Quat::fromEuler({0, 30, 0}));
                                 },
                                 {"d"}},
                      ChangeCase{"RotateMiddleAboutWorldAxis",
                                 [](Hierarchy& h) {
                                     h.b.transform().rotate({1, 0, 0}, 33);
                                 },
                                 {"b", "c", "d"}},
                      ChangeCase{"LeafLooksAtAPoint",
                                 [](Hierarchy& h) {
                                     h.d.transform().lookAt({0, 0, 0});
                                 },
                                 {"d"}},
                      ChangeCase{"TranslateRootAfterQueryingTheLeaf",
                                 [](Hierarchy& h) {
                                     (void)h.d.transform().localToWorld();
                                     // d was brought up to date a moment ago, so the move of a has
                                     // to reach three levels down past a fresh cache.
                                     h.a.transform().translate({0, 0, 5});
                                 },
                                 {"a", "b", "c", "d"}},
                      ChangeCase{"ReparentKeepingWorld", [](Hierarchy& h) { h.c.setParent(&h.g, true); }, {"c", "d"}},
                      ChangeCase{"ReparentKeepingLocal", [](Hierarchy& h) { h.c.setParent(&h.g, false); }, {"c", "d"}},
                      ChangeCase{
                          "ReparentToTopLevel", [](Hierarchy& h) { h.b.setParent(nullptr, false); }, {"b", "c", "d"}},
                      // After moving under a chain with older stamps, changes up there must still reach it.
                      ChangeCase{"ReparentThenMoveNewGrandparent",
                                 [](Hierarchy& h) {
                                     h.c.setParent(&h.g, false);
                                     (void)h.d.transform().position();
                                     // e is now two levels above c, and d was refreshed under the
                                     // new chain just before. The object f is touched as a child
                                     // of e.
                                     h.e.transform().setLocalPosition({4, 4, 4});
                                 },
                                 {"c", "d", "e", "f"}},
                      ChangeCase{"MoveOldParentAfterLeaving",
                                 [](Hierarchy& h) {
                                     h.c.setParent(&h.g, false);
                                     (void)h.d.transform().position();
                                     // b counts as touched for its own move, c and d for the
                                     // re-parenting. The value check shows that c and d no longer
                                     // follow b.
                                     h.b.transform().setLocalPosition({9, 9, 9});
                                 },
                                 {"b", "c", "d"}},
                      ChangeCase{"ReparentAndBack",
                                 [](Hierarchy& h) {
                                     h.c.setParent(&h.g, false);
                                     (void)h.d.transform().position();
                                     // Parent and local values are back to what they were, so the
                                     // world values are too, yet the versions of c and d must
                                     // still have grown.
                                     h.c.setParent(&h.b, false);
                                 },
                                 {"c", "d"}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST(TransformCacheKeepWorld, ReparentingKeepsTheWorldPose) {
    Hierarchy h;
    // Each move keeps the pose the leaf had just before it, whatever was cached for the old chain.
    for (Object* parent : {&h.g, &h.b, static_cast<Object*>(nullptr), &h.c}) {
        // Read again before each move, so a step is judged against the pose it started from and
        // not against the first one.
        Vec3 pos = h.d.transform().position();
        Vec3 forward = h.d.transform().forward();
        // Keeping the world pose means rewriting the local values. The leaf goes from c to f, to
        // b, to the top level and back to c.
        h.d.setParent(parent, true);
        expectNear(h.d.transform().position(), pos, "position");
        expectNear(h.d.transform().forward(), forward, "forward");
        expectMatchesReference(h.d);
    }
}

// A tree built on its own and queried before it joins a parent picks the parent up.
TEST(TransformCacheAdopt, AdoptedTreeFollowsItsNewParent) {
    Hierarchy h;
    auto tree = std::make_unique<Object>("loose");
    tree->transform().setLocalPosition({1, 2, 3});
    // The tree owns the leaf as a heap object, so this reference stays valid when the whole tree
    // is handed to the scene below.
    Object& leaf = tree->adoptChild(std::make_unique<Object>("leaf"));
    leaf.transform().setLocalPosition({0, 0, 1});
    // (1, 2, 3) plus (0, 0, 1) with no rotation or scale. The query also fills the leaf's cache
    // while the tree has no parent.
    expectNear(leaf.transform().position(), {1, 2, 4}, "before adoption");
    uint64_t version = leaf.transform().worldVersion();
    Object& loose = h.f.scene().adopt(std::move(tree), &h.c);
    // No local value of the leaf or of its parent was changed. The new ancestors alone must raise
    // the version.
    EXPECT_GT(leaf.transform().worldVersion(), version);
    expectMatchesReference(loose);
    expectMatchesReference(leaf);
}

// A chain deeper than the one-walk refresh holds falls back to the recursive way; either way,
// a change anywhere reaches every node below it, and worldPose agrees with the queries.
TEST(TransformCacheDeep, ChainsDeeperThanTheWalkKeepUpWithChanges) {
    SceneFixture f;
    std::vector<Object*> chain{&f.create("n")};
    for (int i = 1; i < 40; ++i) {
        chain.push_back(&f.create("n", chain.back()));
        // Each level below the first adds its own offset and turn, 39 times 7 or 273 degrees by
        // the end, so a level skipped in the walk shifts the result visibly.
        chain.back()->transform().setLocalPosition({0.1f * float(i % 3), 0.5f, 0});
        chain.back()->transform().setLocalEulerAngles({0, 7, 0});
    }
    // Changes the top, the middle and the last node, and reads one near the top, one a little
    // below the middle and the last. After the change at 20, node 5 lies above it while 23 and 39
    // must follow.
    for (Object* changed : {chain[0], chain[20], chain[39]}) {
        changed->transform().setLocalPosition(changed->transform().localPosition() + Vec3{0, 0, 1});
        for (Object* o : {chain[5], chain[23], chain[39]}) {
            expectMatchesReference(*o);
            Vec3 p;
            Quat q;
            // The version returned with the pose has to be the one worldVersion gives, so a caller
            // can store both from a single call.
            EXPECT_EQ(o->transform().worldPose(p, q), o->transform().worldVersion());
            expectNear(p, o->transform().position(), "worldPose");
        }
    }
}

// Re-parenting back and forth used to be able to bring an earlier worldVersion back, which
// physics would take for "nothing moved".
TEST(TransformCacheVersion, WorldVersionNeverRepeatsAcrossReparenting) {
    Hierarchy h;
    std::set<uint64_t> seen{h.d.transform().worldVersion()};
    for (int i = 0; i < 6; ++i) {
        // Even steps go to f and odd ones to b. As c starts under b, each step really changes the
        // parent; steps 0 and 3 keep the world pose, the others the local one.
        h.c.setParent(i % 2 ? &h.b : &h.g, i % 3 == 0);
        // insert reports false when the value is already in the set, so a repeated version fails
        // at the step that brought it back.
        EXPECT_TRUE(seen.insert(h.d.transform().worldVersion()).second) << "step " << i;
        // Both possible parents move in each step, so whichever c is under, d must get a second
        // new version.
        h.b.transform().setLocalPosition({float(i), 0, 0});
        h.g.transform().setLocalPosition({0, float(i), 0});
        EXPECT_TRUE(seen.insert(h.d.transform().worldVersion()).second) << "step " << i;
        expectMatchesReference(h.d);
    }
    uint64_t stable = h.d.transform().worldVersion();
    (void)h.d.transform().position();
    EXPECT_EQ(h.d.transform().worldVersion(), stable) << "queries change nothing";
}

}  // namespace

// A line laid out as child objects is read again exactly when something that places it
// changes: a child moved, the parent (or one above it) moved, a child added, taken away or
// put in another's place; never when nothing did.
TEST(TransformCacheChildPositions, ALineOfChildrenIsReadAgainOnlyWhenItChanges) {
    SceneFixture f;
    Object& top = f.create("top");
    Object& line = f.create("line", &top);
    Object& a = f.create("a", &line);
    Object& b = f.create("b", &line);
    a.transform().setLocalPosition({1, 0, 0});
    b.transform().setLocalPosition({2, 0, 0});
    ChildPositions points;
    auto expectLine = [&](const char* after) {
        // The sizes are compared first because the loop below indexes both lists. A failure here
        // leaves just this lambda, and the test goes on.
        ASSERT_EQ(points.points().size(), line.children().size()) << after;
        for (size_t i = 0; i < line.children().size(); ++i)
            EXPECT_EQ(points.points()[i], line.children()[i]->transform().position()) << after << ", point " << i;
    };
    EXPECT_TRUE(points.update(&line));
    expectLine("the first read");
    EXPECT_FALSE(points.update(&line)) << "nothing changed";

    // The changes run in order and build on each other: the line holds a, b, then a, b, c, then b,
    // c, and at the end c, d.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a child moved",
         [&] {
             b.transform().setLocalPosition({2, 0, 5});
         }},
        {"the parent moved", [&] { line.transform().setLocalRotation(Quat::angleAxis(30, Vec3::up())); }},
        {"the top moved",
         [&] {
             top.transform().setLocalPosition({0, 0, 7});
         }},
        {"a child added",
         [&] {
             f.create("c", &line).transform().setLocalPosition({3, 0, 0});
         }},
        {"a child taken away", [&] { a.setParent(nullptr); }},
        {"a child in another's place",
         [&] {
             // The line has two children before and after this change, so the count alone cannot
             // reveal it. Destroying, flushing and creating all happen before the next update.
             f.scene().destroy(b);
             f.scene().flushDestroyed();
             f.create("d", &line);
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_TRUE(points.update(&line)) << what;
        expectLine(what);
        // The update just before must have recorded the new state completely, or this one would
        // report the same change twice.
        EXPECT_FALSE(points.update(&line)) << what << ", then nothing";
    }
    // Another object's move is none of the line's business.
    a.transform().setLocalPosition({9, 9, 9});
    // a was taken out of the line earlier and is a top-level object now.
    EXPECT_FALSE(points.update(&line));
    // Going from a line to none counts as a change, and the old points must not linger.
    EXPECT_TRUE(points.update(nullptr));
    EXPECT_TRUE(points.points().empty());
}
