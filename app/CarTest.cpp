// `drivetown cartest`: every player car with every engine of the garage's shop, driven flat
// out on a long flat straight without a window, so engines and their prices can be balanced.
// One line per car and engine: the shop's price, the fitted top speed and torque, the time
// from a standstill to 100 km/h and the highest speed reached.
//
// Each run is a fresh runtime with a store in memory: the car is made from its template,
// the engine is fitted by the shop's own operation, and the throttle is held until the
// speed stops rising (or the run's time is up).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Run.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PrefsService.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "game/garage/TorqueKMHSLIDE.h"
#include "game/state/ScriptMoney.h"
#include "kits/vehicle/CarController.h"

namespace app {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The straight: 200 m tiles (Bullet's ray tests miss on one box kilometres long).
constexpr float kTile = 200.0f;
constexpr int kTiles = 80;
constexpr float kStartZ = -kTile * kTiles * 0.5f + 60.0f;
// Give up on a run after this long; a car counts as flat out once it gains less than
// kSettleGain km/h over kSettleWindow seconds.
constexpr float kMaxSeconds = 120.0f;
constexpr float kSettleWindow = 4.0f;
constexpr float kSettleGain = 0.3f;
constexpr int kGarageIndex = 1;

struct Engine {
    std::string operation;  // the shop's operation, e.g. "BuyV8Engine"
    std::optional<int> price;
};

struct Result {
    float maxSpeed = 0;
    float torque = 0;
    std::optional<float> to100;  // seconds
    float top = 0;               // km/h
};

// The price of each engine: the ScriptMoney on a shop card goes to the buttons beneath it
// that fit an engine.
void collectPrices(const engine::Object& o, std::optional<int> price, std::map<std::string, int>& out) {
    if (const auto* unlock = o.getComponent<game::ScriptMoney>()) price = unlock->purch;
    if (const auto* button = o.getComponent<engine::Button>(); button && price)
        for (const auto& b : button->onClick.bindings)
            if (b.behaviour == "TorqueKMHSLIDE") out[b.operation] = *price;
    for (const auto& child : o.children()) collectPrices(*child, price, out);
}

// The templates the garage's snapping lists copy their cards from: each list's variants,
// else its panel template.
void collectCardTemplates(const nlohmann::json& object, std::vector<std::string>& out) {
    if (!object.is_object()) return;
    for (const auto& c : object.value("components", nlohmann::json::array())) {
        if (!c.is_object() || c.value("type", "") != "SnapScrolling") continue;
        auto variants = c.value("panVariants", nlohmann::json::array());
        if (variants.empty() && c.contains("panTemplate")) variants.push_back(c["panTemplate"]);
        for (const auto& v : variants)
            if (v.is_string()) out.push_back(v.get<std::string>());
    }
    for (const auto& k : object.value("children", nlohmann::json::array())) collectCardTemplates(k, out);
}

// The garage's cards are made while it runs; here each is made apart, in a scene of its own,
// and read.
std::map<std::string, int> garagePrices() {
    std::map<std::string, int> prices;
    engine::ContentProblems problems;
    engine::SceneLoader& loader = engine::SceneLoader::standard();
    const engine::BuildList& list = loader.buildList(problems);
    const engine::BuildList::Entry* garage = list.find(kGarageIndex);
    if (!garage) return prices;
    std::ifstream in(garage->file);
    nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    if (scene.is_discarded()) return prices;
    std::vector<std::string> cards;
    for (const auto& o : scene.value("objects", nlohmann::json::array())) collectCardTemplates(o, cards);
    engine::Scene apart("cards", -1);
    for (const auto& name : cards)
        if (engine::Object* card = loader.instantiate(apart, name, {}, engine::Quat::identity()))
            collectPrices(*card, std::nullopt, prices);
    return prices;
}

// The shop's engines, cheapest first (engines without a price last, in the shop's order).
std::vector<Engine> shopEngines() {
    std::vector<Engine> engines;
    const engine::ClassInfo* shop = engine::Registry::instance().find("TorqueKMHSLIDE");
    if (!shop) return engines;
    std::map<std::string, int> prices = garagePrices();
    for (const auto& op : shop->ops) {
        auto it = prices.find(op.name);
        engines.push_back({op.name, it == prices.end() ? std::nullopt : std::optional<int>(it->second)});
    }
    std::stable_sort(engines.begin(), engines.end(), [](const Engine& a, const Engine& b) {
        return a.price.value_or(INT32_MAX) < b.price.value_or(INT32_MAX);
    });
    return engines;
}

// The player car templates, in the garage's order: Car0, Car1, ... while they exist.
std::vector<std::string> carTemplates() {
    std::vector<std::string> cars;
    engine::SceneLoader& loader = engine::SceneLoader::standard();
    for (int i = 0;; ++i) {
        std::string name = "Car" + std::to_string(i);
        std::ifstream probe(loader.contentDir().templateFile(name));
        if (!probe) break;
        cars.push_back(name);
    }
    return cars;
}

void buildStraight(engine::Scene& scene) {
    engine::Object& road = scene.createObject("Straight");
    for (int k = 0; k < kTiles; ++k) {
        engine::Object& t = scene.createObject("Tile", &road);
        t.transform().setLocalPosition({0, -0.5f, (k - (kTiles - 1) * 0.5f) * kTile});
        t.addComponent<engine::BoxCollider>().setSize({kTile, 1, kTile});
    }
}

std::optional<Result> timeOnStraight(const std::string& car, const Engine& fitted, std::string& error) {
    engine::Runtime runtime;
    runtime.services().emplace<engine::PrefsService>(engine::PrefsStore::open(":memory:").store);
    runtime.setScene(std::make_unique<engine::Scene>("cartest", 0));
    engine::Scene& scene = *runtime.scene();
    buildStraight(scene);
    engine::Object* object =
        engine::SceneLoader::standard().instantiate(scene, car, {0, 1.0f, kStartZ}, engine::Quat::identity());
    auto* controller = object ? object->getComponent<kits::vehicle::CarController>() : nullptr;
    if (!controller) {
        error = "template " + car + " makes no car";
        return std::nullopt;
    }
    engine::Object& shop = scene.createObject("Shop");
    shop.addComponent<game::TorqueKMHSLIDE>();
    if (!engine::callOperation(shop, "TorqueKMHSLIDE", fitted.operation, nullptr, &error)) return std::nullopt;

    // Let it settle on its wheels, then flat out.
    for (int i = 0; i < 60; ++i) runtime.frame(kFrame);
    Result r{controller->maxSpeed(), controller->engineTorque(), std::nullopt, 0};
    runtime.input().setAxis(engine::Axis::Throttle, 1);
    const int window = static_cast<int>(kSettleWindow / kFrame);
    std::vector<float> speeds;
    float previous = controller->speedKmh();
    for (int frame = 1; frame <= static_cast<int>(kMaxSeconds / kFrame); ++frame) {
        runtime.frame(kFrame);
        float v = controller->speedKmh();
        if (!r.to100 && v >= 100.0f) {
            // Between the two frames that straddle 100 km/h.
            float share = v > previous ? (100.0f - previous) / (v - previous) : 1.0f;
            r.to100 = (frame - 1 + share) * kFrame;
        }
        r.top = std::max(r.top, v);
        speeds.push_back(v);
        previous = v;
        bool offTheEnd = object->transform().position().z > kTile * kTiles * 0.5f - 20.0f;
        bool settled = static_cast<int>(speeds.size()) > window && v - speeds[speeds.size() - 1 - window] < kSettleGain;
        if (offTheEnd || settled) break;
    }
    return r;
}

std::string cell(std::optional<float> v) {
    char buf[32];
    if (!v) return "-";
    std::snprintf(buf, sizeof buf, "%.2f", *v);
    return buf;
}

}  // namespace

int runCarTest(const Options&) {
    game::registerGameTypes();
    std::vector<std::string> cars = carTemplates();
    std::vector<Engine> engines = shopEngines();
    if (cars.empty() || engines.empty()) {
        std::fprintf(stderr, "drivetown: cartest found %s\n",
                     cars.empty() ? "no car templates (Car0...)" : "no engines");
        return 1;
    }
    std::printf("%-6s %-18s %7s %6s %7s %8s %9s\n", "car", "engine", "price", "speed", "torque", "0-100 s", "top km/h");
    for (const std::string& car : cars)
        for (const Engine& e : engines) {
            std::string error;
            std::optional<Result> r = timeOnStraight(car, e, error);
            if (!r) {
                std::fprintf(stderr, "drivetown: cartest: %s\n", error.c_str());
                return 1;
            }
            std::string price = e.price ? std::to_string(*e.price) : "-";
            std::printf("%-6s %-18s %7s %6.0f %7.0f %8s %9.1f\n", car.c_str(), e.operation.c_str(), price.c_str(),
                        r->maxSpeed, r->torque, cell(r->to100).c_str(), r->top);
            std::fflush(stdout);
        }
    return 0;
}

}  // namespace app
