// The paint shop: the single "Ind" paint number, the delayed repaint on start, and which
// renderers of the body are painted.
#include <gtest/gtest.h>

#include "game/garage/ChangeColorsCars.h"
#include "tests/game/garage/GarageScene.h"

using namespace engine;
using namespace game;
using testing_support::SceneFixture;
using Names = std::vector<std::string>;

namespace {

struct PaintShop : ::testing::Test {
    PaintShop() { f.usePrefs(); }
    // A body tagged "Body" with a renderer of its own, three on children and one on a child
    // that is switched off.
    void addBody() {
        Object& car = f.create("Car1");
        Object& body = f.create("Body", &car);
        body.setTag("Body");
        painted.push_back(&body.addComponent<Renderer>());
        for (const char* n : {"Door", "Hood", "Roof"}) painted.push_back(&f.create(n, &body).addComponent<Renderer>());
        Object& spare = f.create("Spare", &body);
        spare.hide();
        unpainted = &spare.addComponent<Renderer>();
    }
    ChangeColorsCars& addShop(Names paints) {
        auto& shop = f.create("PaintShop").addComponent<ChangeColorsCars>();
        for (auto& p : paints) shop.bodyMat.push_back({p});
        return shop;
    }
    Names materials() const {
        Names out;
        for (auto* r : painted) out.push_back(r->materialName());
        return out;
    }
    SceneFixture f;
    std::vector<Renderer*> painted;
    Renderer* unpainted = nullptr;
};

TEST_F(PaintShop, AFreshStorePaintsTheFirstPaintAfterTwoTenthsAndStoresZero) {
    addBody();
    addShop({"Red", "Green", "Blue"});
    f.run(0.15);
    EXPECT_EQ(materials(), Names(4, "Default"));
    EXPECT_FALSE(f.prefs().hasKey("Ind"));
    f.run(0.1);
    EXPECT_EQ(materials(), Names(4, "Red"));
    EXPECT_EQ(f.prefs().getInt("Ind", -1), 0);
}

TEST_F(PaintShop, APaintCoversTheLiveBodyAndTheNextSceneStartsWithIt) {
    addBody();
    ChangeColorsCars& shop = addShop({"Red", "Green", "Blue"});
    f.run(0.3);
    shop.childsmena(2);
    EXPECT_EQ(materials(), Names(4, "Blue"));
    EXPECT_EQ(unpainted->materialName(), "Default");
    EXPECT_EQ(shop.body2.size(), 4u);
    EXPECT_EQ(f.prefs().getInt("Ind"), 2);

    // Another scene with its own paint list paints its third entry.
    f.runtime.setScene(std::make_unique<Scene>("level", 2));
    painted.clear();
    addBody();
    addShop({"Matte", "Pearl", "Chrome"});
    f.run(0.25);
    EXPECT_EQ(materials(), Names(4, "Chrome"));
}

TEST_F(PaintShop, WithoutABodyTheStoredPaintStays) {
    f.prefs().setInt("Ind", 1);
    ChangeColorsCars& shop = addShop({"Red", "Green", "Blue"});
    f.run(0.3);
    shop.childsmena(2);
    EXPECT_EQ(f.prefs().getInt("Ind"), 1);
}

TEST_F(PaintShop, APaintNumberOutsideTheListPaintsAndStoresNothing) {
    addBody();
    ChangeColorsCars& shop = addShop({"Red", "Green", "Blue"});
    f.run(0.3);
    for (int bad : {3, -1}) {
        shop.childsmena(bad);
        EXPECT_EQ(materials(), Names(4, "Red"));
        EXPECT_EQ(f.prefs().getInt("Ind"), 0);
    }
}

}  // namespace
