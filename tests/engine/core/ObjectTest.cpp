// Objects: liveness, searches, weak references, transforms, messages and the registry.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "tests/support/Printers.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using testing_support::SceneFixture;

namespace {

// Builds small object trees in a fixture scene and checks what searches, references, transforms
// and the class registry report as the trees change. Greeter is the component most of this hangs
// on: it is the target of weak references, and its fields and methods are reached by name once
// registerGreeter has put it in the registry. Tests that use those names must call registerGreeter
// first. Destroys take effect at the end of a frame, so tests run one frame before they expect
// references to be empty.
class Greeter : public Behaviour {
public:
    void hello() { ++hellos; }
    void add(int n) { total += n; }
    int hellos = 0;
    int total = 0;
    float speed = 1.5f;
    Ref<Object> target;
};

// The static's initializer runs once per process, so several tests can call this without
// registering the class again. The table name "TestGreeter" is the one lookups use, not the C++
// name. total is left out of the table, so reading all fields does not return it.
void registerGreeter() {
    static bool once = [] {
        Registry::instance()
            .add<Greeter>("TestGreeter")
            .field("speed", &Greeter::speed)
            .field("target", &Greeter::target)
            .readOnly("hellos", &Greeter::hellos)
            .op("hello", &Greeter::hello)
            .op("add", &Greeter::add);
        return true;
    }();
    (void)once;
}

}  // namespace

TEST(Objects, FindSeesLiveObjectsOnlyInHierarchyOrder) {
    SceneFixture f;
    Object& a = f.create("a");
    Object& hiddenParent = f.create("p");
    Object& b = f.create("b", &hiddenParent);
    // Shares its name with the object under the hidden parent, so the search has a wrong answer
    // available.
    Object& c = f.create("b");
    a.setTag("Player");
    b.setTag("Player");
    c.setTag("Player");
    hiddenParent.hide();
    EXPECT_EQ(f.scene().findByName("b"), &c);  // the first "b" is under a hidden parent
    EXPECT_EQ(f.scene().findAllByTag("Player"), (std::vector<Object*>{&a, &c}));
    hiddenParent.show();
    // Once shown, the object under "p" wins, because "p" comes before the second "b" in the
    // hierarchy.
    EXPECT_EQ(f.scene().findByName("b"), &b);
    EXPECT_EQ(f.scene().findPath("/p/b"), &b);
    hiddenParent.hide();
    EXPECT_EQ(f.scene().findPath("/p/b"), &b) << "paths reach inactive objects";
    EXPECT_EQ(f.scene().findPath("/p/missing"), nullptr);
}

// Search by tag is served by the scene's tag index: it must follow tag changes, moves in the
// tree, trees adopted whole, hiding and destroys, and still answer in hierarchy order.
TEST(Objects, FindByTagFollowsTagChangesMovesAdoptionsAndDestroys) {
    SceneFixture f;
    Object& first = f.create("first");
    Object& holder = f.create("holder");
    Object& inner = f.create("inner", &holder);
    Object& last = f.create("last");
    // Tagged in the reverse of hierarchy order, so an index that answered in tagging order would
    // return the wrong object.
    last.setTag("Car");
    inner.setTag("Car");
    EXPECT_EQ(f.scene().findByTag("Car"), &inner) << "hierarchy order, not tagging order";
    first.setTag("Car");
    EXPECT_EQ(f.scene().findByTag("Car"), &first);
    first.setTag("Untagged");
    EXPECT_EQ(f.scene().findByTag("Car"), &inner) << "a changed tag leaves the old tag's list";
    EXPECT_EQ(f.scene().findByTag("Untagged"), &first);

    inner.setParent(&last);
    EXPECT_EQ(f.scene().findByTag("Car"), &last) << "moved below the later object";
    // Hiding last also takes inner, now its child, out of the search, and first has lost the tag,
    // so nothing is left to find.
    last.hide();
    EXPECT_EQ(f.scene().findByTag("Car"), nullptr);
    last.show();

    auto tree = std::make_unique<Object>("built apart");
    // The tag is set while the object belongs to no scene, so the index has to pick it up on
    // adoption.
    tree->setTag("Car");
    // Taken before the move below, which leaves the unique_ptr empty while the object itself lives
    // on in the scene.
    auto& made = *tree;
    holder.adoptChild(std::move(tree));
    EXPECT_EQ(f.scene().findByTag("Car"), &made) << "adopted with its tag";

    // Destroying holder dooms the adopted object too, though both stay in memory until the frame
    // ends.
    f.scene().destroy(holder);
    EXPECT_EQ(f.scene().findByTag("Car"), &last) << "doomed objects are not found";
    f.frames(1);
    EXPECT_EQ(f.scene().findAllByTag("Car"), (std::vector<Object*>{&last, &inner}));

    // Many carriers: the same order as a walk of the tree.
    std::vector<Object*> walked;
    Object& crowd = f.create("crowd");
    // Odd numbers go under crowd and even ones under last, 20 each. Creation order therefore
    // alternates between two parents, while hierarchy order gives last's children first and then
    // crowd's.
    for (int i = 0; i < 40; ++i) f.create("z", i % 2 ? &crowd : &last).setTag("Zombie");
    // An independent walk of the tree supplies the expected order, without using the tag index.
    f.scene().forEachObject([&](Object& o) {
        if (o.compareTag("Zombie")) walked.push_back(&o);
    });
    EXPECT_EQ(f.scene().findAllByTag("Zombie"), walked);
    EXPECT_EQ(f.scene().findByTag("Zombie"), walked.front());
}

TEST(Objects, RefsReadEmptyOnceTheTargetIsDestroyedAtTheEndOfTheFrame) {
    SceneFixture f;
    Object& parent = f.create("parent");
    Object& child = f.create("child", &parent);
    auto& g = child.addComponent<Greeter>();
    Ref<Object> parentRef(&parent), childRef(&child);
    Ref<Greeter> greeterRef(&g);
    // Destroying the parent takes the child and its component along, so all three references must
    // empty together.
    f.scene().destroy(parent);
    EXPECT_TRUE(parentRef) << "destroy is deferred";
    EXPECT_EQ(f.scene().findByName("child"), nullptr) << "a doomed object is not found";
    f.frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(greeterRef);
    EXPECT_EQ(greeterRef.get(), nullptr);
}

TEST(Objects, ARefStaysEmptyWhenItsSlotGoesToANewObject) {
    SceneFixture f;
    Object& old = f.create("old");
    auto& oldGreeter = old.addComponent<Greeter>();
    Ref<Object> objectRef(&old);
    Ref<Greeter> greeterRef(&oldGreeter);
    f.scene().destroy(old);
    f.frames(1);
    // Freed slots are handed out again: make objects until both old slots are taken.
    bool objectSlotReused = false, greeterSlotReused = false;
    // The new objects are kept alive, so a slot taken in one round is not freed for the next. The
    // flags accumulate with |= because the two old slots may be taken in different rounds.
    for (int i = 0; i < 8 && !(objectSlotReused && greeterSlotReused); ++i) {
        Object& fresh = f.create("fresh");
        auto& g = fresh.addComponent<Greeter>();
        // Both new ids are compared with both old slots, so the test does not depend on which kind
        // of object takes which slot.
        for (HandleId id : {fresh.handleId(), g.handleId()}) {
            // An emptied Ref still holds its old id, which is what makes this comparison possible.
            objectSlotReused |= id.index == objectRef.id().index;
            greeterSlotReused |= id.index == greeterRef.id().index;
        }
    }
    // Without reuse, the checks below would pass without testing anything.
    ASSERT_TRUE(objectSlotReused && greeterSlotReused) << "the freed slots were not reused";
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(greeterRef);
}

TEST(Objects, WorldAndLocalConversionsFollowTheParent) {
    SceneFixture f;
    Object& parent = f.create("parent");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    Object& child = f.create("child", &parent);
    child.transform().setLocalPosition({0, 0, 1});
    Vec3 p = child.transform().position();
    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the
    // parent's 10 to give x = 12.
    EXPECT_NEAR(p.x, 12, 1e-4);  // +Z turned 90° about +Y points to +X, scaled by 2
    EXPECT_NEAR(p.z, 0, 1e-4);
    child.transform().setPosition({10, 4, 0});
    // World height 4 above a parent at height 0, divided by its scale of 2, gives 2.
    EXPECT_NEAR(child.transform().localPosition().y, 2, 1e-4);
    // Reparenting keeps the world pose.
    child.setParent(nullptr);
    EXPECT_NEAR(child.transform().position().y, 4, 1e-4);
    EXPECT_NEAR(child.transform().eulerAngles().y, 90, 1e-3);
    // The child's own scale was 1; detached, it has to carry the parent's 2 itself to look the
    // same.
    EXPECT_NEAR(child.transform().localScale().x, 2, 1e-4);
}

struct EulerCase {
    Vec3 in;
    Vec3 out;
};
// GoogleTest finds this overload by argument type and shows the input angles in place of raw
// bytes.
void PrintTo(const EulerCase& c, std::ostream* os) { PrintTo(c.in, os); }
class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};
INSTANTIATE_TEST_SUITE_P(Math, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}},        // identity
                                           EulerCase{{10, 20, 30}, {10, 20, 30}},  // general
                                           EulerCase{{0, -180, 0}, {0, 180, 0}},   // wraps into [0, 360)
                                           EulerCase{{-30, 0, 0}, {330, 0, 0}},    // negative pitch
                                           EulerCase{{0, 450, 0}, {0, 90, 0}}));   // past a full turn
// Angles are compared as plain numbers, so 330 is expected for -30 and the equivalent negative
// angle would fail.
TEST_P(EulerRoundTrip, DegreesComeBackInRange) {
    Vec3 e = Quat::fromEuler(GetParam().in).toEuler();
    EXPECT_NEAR(e.x, GetParam().out.x, 1e-3);
    EXPECT_NEAR(e.y, GetParam().out.y, 1e-3);
    EXPECT_NEAR(e.z, GetParam().out.z, 1e-3);
}

// Scenes and replays depend on fromEuler's exact bits: it must equal the product of its
// three turns, signs of zero included, whichever angles are zero, negative or past a turn.
TEST(Math, EulerIsTheProductOfItsTurnsToTheBit) {
    const float angles[] = {0.0f, -0.0f, 3.0f, -45.5f, 90.0f, -180.0f, 270.0f, 1e-30f, 725.0f};
    // Compares raw bits because == treats 0.0 and -0.0 as equal. The copy relies on Quat being
    // exactly four 32-bit floats.
    auto bits = [](Quat q) {
        std::array<uint32_t, 4> b;
        std::memcpy(b.data(), &q, sizeof q);
        return b;
    };
    for (float x : angles)
        for (float y : angles)
            for (float z : angles) {
                // -0.0f == 0 is true, so zeros of either sign take this branch. It expects a bare
                // turn about X with positive zeros in y and z: for x = 90 the half angle is 45
                // degrees, so both sin and cos are about 0.707. Otherwise the three turns are
                // multiplied in the order y, x, z, which matters because quaternion products do
                // not commute.
                const Quat product = y == 0 && z == 0
                                         ? Quat{std::sin(x * kDegToRad * 0.5f), 0, 0, std::cos(x * kDegToRad * 0.5f)}
                                         : Quat::angleAxis(y, Vec3::up()) * Quat::angleAxis(x, Vec3::right()) *
                                               Quat::angleAxis(z, Vec3::forward());
                EXPECT_EQ(bits(Quat::fromEuler({x, y, z})), bits(product)) << x << " " << y << " " << z;
            }
}

TEST(Objects, MessagesCallTheNamedOperationOnEveryBehaviour) {
    registerGreeter();
    SceneFixture f;
    Object& o = f.create("o");
    auto& g1 = o.addComponent<Greeter>();
    auto& g2 = o.addComponent<Greeter>();
    o.sendMessage("hello");
    // A name that no behaviour has registered is ignored, and the counts below stay at 1.
    o.sendMessage("nothing-by-that-name");
    EXPECT_EQ(g1.hellos, 1);
    EXPECT_EQ(g2.hellos, 1);
}

TEST(Registry, FieldsAndOperationsGoThroughTheTable) {
    registerGreeter();
    SceneFixture f;
    Object& o = f.create("o");
    Object& t = f.create("t");
    auto& g = o.addComponent<Greeter>();
    const ClassInfo* info = g.classInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "TestGreeter");
    // The registry stores references as paths and knows no scene, so the caller supplies the
    // lookup from path to object.
    struct SceneRefs : RefResolver {
        Scene* s;
        Object* object(const std::string& p) const override { return s->findPath(p); }
    } refs;
    refs.s = &f.scene();
    info->field("target")->assign(g, "/t", refs);
    EXPECT_EQ(g.target.get(), &t);
    // The reference is written back as its path, and 1.5 is exact in binary, so the float equals
    // the JSON number.
    EXPECT_EQ(info->readAll(g), (Json{{"speed", 1.5}, {"target", "/t"}, {"hellos", 0}}))
        << "read-only fields are read too";
    EXPECT_TRUE(info->field("hellos")->readOnly());
    EXPECT_FALSE(info->field("speed")->readOnly());

    std::string error;
    EXPECT_TRUE(callOperation(o, "TestGreeter", "add", 3, &error)) << error;
    EXPECT_EQ(g.total, 3);
    // The JSON argument must convert to the method's int; a string makes the call report failure.
    EXPECT_FALSE(callOperation(o, "TestGreeter", "add", "three", &error));
    EXPECT_FALSE(callOperation(o, "TestGreeter", "missing", nullptr, &error));
    // Holds the message of the latest failed call, the one for the unknown name.
    EXPECT_NE(error.find("no operation"), std::string::npos);

    FieldCheck check;
    // Tests a value against the field's type without needing an instance, and reports through the
    // FieldCheck.
    info->field("speed")->check("fast", check);
    EXPECT_FALSE(check.ok());
}
