// What a car throws up depends on the surface drawn under it, not on the collider it rests
// on: a road drawn over a grass ground gives tyre smoke and skid marks and no dust, the
// grass beside it and a lawn drawn over a hard ground give dust.
#include "kits/vehicle/CarEffects.h"

#include <gtest/gtest.h>

#include "engine/render/Particles.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "tests/kits/vehicle/VehicleFixture.h"

namespace {

using engine::Vec3;
using kits::vehicle::CarController;

struct SurfaceCase {
    const char* name;
    const char* ground;  // drawn on the ground colliders' faces
    const char* drawn;   // a 40 m wide band drawn over them along +Z at x = 0
    float carX;
    bool dust;
};
void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

class CarEffectsSurface : public ::testing::TestWithParam<SurfaceCase> {};

engine::Renderer& draw(engine::Object& o, const char* mesh, const char* material) {
    auto& r = o.addComponent<engine::Renderer>();
    r.mesh.name = mesh;
    r.setMaterial(material);
    return r;
}

TEST_P(CarEffectsSurface, DustOnlyFromLooseGroundDrawnUnderTheCar) {
    const SurfaceCase& c = GetParam();
    vehicle_test::VehicleFixture f;
    auto& fx = f.runtime.services().emplace<engine::ParticleSystem>();
    auto& assets = f.runtime.services().emplace<engine::RenderAssets>();
    engine::Material loose, hard;
    loose.name = "grass";
    loose.dust = true;
    hard.name = "asphalt";
    assets.addMaterial(loose);
    assets.addMaterial(hard);
    engine::Object& ground = f.ground();
    for (auto& tile : ground.children()) {
        engine::Object& face = f.create("Face", tile.get());
        face.transform().setLocalPosition({0, 0.5f, 0});
        face.transform().setLocalScale({20, 1, 20});
        draw(face, "plane", c.ground);
    }
    engine::Object& band = f.create("Band");
    band.transform().setPosition({0, 0.01f, 0});
    band.transform().setLocalScale({40, 0.02f, 400});
    draw(band, "box", c.drawn);

    CarController& car = f.car("Car", {c.carX, 0.6f, -100});
    car.object().addComponent<kits::vehicle::CarEffects>();
    f.run(0.5);
    // At speed, then sliding on the handbrake.
    car.setSpeedKmh(90);
    car.setDriverInput({.throttle = 1});
    f.run(1.0);
    car.setDriverInput({.steer = 1, .handbrake = 1});
    f.run(1.0);

    EXPECT_EQ(fx.count("dust") > 0, c.dust) << fx.count("dust") << " dust";
    EXPECT_EQ(fx.count("skid") > 0, !c.dust) << fx.count("skid") << " skid marks";
    EXPECT_EQ(fx.count("tyre-smoke") > 0, !c.dust) << "sliding puffs are dust or smoke";
}

INSTANTIATE_TEST_SUITE_P(
    CarEffects, CarEffectsSurface,
    ::testing::Values(SurfaceCase{"RoadDrawnOverGrass", "grass", "asphalt", 0, false},   // the circuit's asphalt
                      SurfaceCase{"GrassBesideTheRoad", "grass", "asphalt", 80, true},   // its run-off
                      SurfaceCase{"LawnDrawnOverPaving", "asphalt", "grass", 0, true}),  // a city park
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
