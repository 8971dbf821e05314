// `drivetown cartest` on the shipped cars and the garage's engine shop: one row per car and
// engine, with the fitted engine's figures, and times that follow the engines' torque.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string car, engine;
    int price = 0;
    double speed = 0, torque = 0, to100 = -1, top = 0;
};

struct Table {
    int status = -1;
    std::vector<std::string> header;
    std::vector<Row> rows;
    std::vector<std::string> badLines;
};

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

Table runCarTest() {
    Table t;
    FILE* p = popen((std::string(DRIVETOWN_EXE) + " cartest 2>/dev/null").c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int status = pclose(p);
    t.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(out);
    std::string line;
    if (std::getline(lines, line)) t.header = words(line);
    while (std::getline(lines, line)) {
        auto w = words(line);
        if (w.size() != 7) {
            t.badLines.push_back(line);
            continue;
        }
        Row r{
            w[0],           w[1], std::stoi(w[2]), std::stod(w[3]), std::stod(w[4]), w[5] == "-" ? -1 : std::stod(w[5]),
            std::stod(w[6])};
        t.rows.push_back(r);
    }
    return t;
}

const Table& table() {
    static const Table t = runCarTest();
    return t;
}

TEST(CarTest, OneRowForEveryCarWithEveryShopEngine) {
    const Table& t = table();
    ASSERT_EQ(t.status, 0);
    EXPECT_EQ(t.header,
              (std::vector<std::string>{"car", "engine", "price", "speed", "torque", "0-100", "s", "top", "km/h"}));
    EXPECT_TRUE(t.badLines.empty()) << t.badLines.front();
    std::map<std::string, std::set<std::string>> enginesByCar;
    for (const Row& r : t.rows) EXPECT_TRUE(enginesByCar[r.car].insert(r.engine).second) << r.car << " " << r.engine;
    EXPECT_EQ(enginesByCar.size(), 5u);
    for (const auto& [car, engines] : enginesByCar) {
        EXPECT_EQ(engines.size(), 15u) << car;
        EXPECT_EQ(engines, enginesByCar.begin()->second) << car;
    }
    // Rows are the fitted engine's own figures, cheapest first within each car.
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const Row& r = t.rows[i];
        if (r.engine == "BuyUazEngine") {
            EXPECT_EQ(std::make_pair(r.speed, r.torque), std::make_pair(170.0, 360.0)) << r.car;
        }
        if (r.engine == "BuyLamboEngine") {
            EXPECT_EQ(std::make_pair(r.speed, r.torque), std::make_pair(400.0, 470.0)) << r.car;
        }
        if (i > 0 && t.rows[i - 1].car == r.car) {
            EXPECT_LE(t.rows[i - 1].price, r.price) << r.car << " " << r.engine;
        }
    }
}

TEST(CarTest, EveryCarReachesItsEnginesSpeedAndStrongerEnginesGetThereSooner) {
    const Table& t = table();
    ASSERT_EQ(t.status, 0);
    std::map<std::string, std::map<std::string, Row>> byCar;
    for (const Row& r : t.rows) {
        EXPECT_GT(r.to100, 0) << r.car << " " << r.engine << " never reached 100 km/h";
        // Flat out on the straight the car gets close to the fitted top speed, never past it.
        EXPECT_GE(r.top, 0.93 * r.speed) << r.car << " " << r.engine;
        EXPECT_LE(r.top, r.speed + 1.0) << r.car << " " << r.engine;
        byCar[r.car][r.engine] = r;
    }
    for (auto& [car, e] : byCar) {
        // Most torque against least, and a strong engine against a mid one.
        EXPECT_LT(e["BuyFerrariEngine"].to100, e["BuyOkaEngine"].to100 * 0.8) << car;
        EXPECT_LT(e["BuyV8Engine"].to100, e["BuyVazEngine"].to100) << car;
    }
}

// The shop's prices follow the table: an engine that is quicker to 100 km/h and faster at
// the top on every car never costs less than the one it beats.
TEST(CarTest, AnEngineFasterBothWaysOnEveryCarCostsMore) {
    const Table& t = table();
    ASSERT_EQ(t.status, 0);
    std::map<std::string, std::map<std::string, Row>> byEngine;  // engine -> car -> row
    for (const Row& r : t.rows) byEngine[r.engine][r.car] = r;
    for (const auto& [a, aCars] : byEngine)
        for (const auto& [b, bCars] : byEngine) {
            bool faster = a != b;
            for (const auto& [car, ra] : aCars) {
                const Row& rb = bCars.at(car);
                faster = faster && ra.to100 < rb.to100 && ra.top > rb.top;
            }
            if (faster) {
                EXPECT_GT(aCars.begin()->second.price, bCars.begin()->second.price) << a << " beats " << b;
            }
        }
}

}  // namespace
