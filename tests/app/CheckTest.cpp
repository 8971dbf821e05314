// `drivetown check` on content that only looks harmless: objects pushed or scaled past the
// world's bounds (which physics turns into NaN) and template trees that expand to millions of
// objects (which the loader would spend minutes and gigabytes on). Each is refused at once.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct CheckRun {
    int status = -1;
    std::string output;
};

CheckRun check(const std::string& files) {
    std::string cmd = std::string(DRIVETOWN_EXE) + " check " + files + " 2>&1";
    CheckRun r;
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

const std::string kData = DRIVETOWN_APP_TEST_DATA "/check";

TEST(Check, RefusesObjectsPastTheWorldsBounds) {
    const std::string far = kData + "/scenes/far.json";
    CheckRun r = check(far);
    EXPECT_EQ(r.status, 1) << r.output;
    for (const std::string& line : std::vector<std::string>{
             // a child scaled again under a scaled parent
             far + ": /objects/0/children/0: the object is scaled 1e+08 times with its parents' scales (at most 10000)",
             // the scale that overflowed the car's position into NaN
             far + ": /objects/1: the object is scaled 3.4e+38 times with its parents' scales (at most 10000)",
             far +
                 ": /objects/2: the object reaches 200000 m from the origin with its parents' transforms (the world's "
                 "bounds are 100000 m)",
             far + ": /objects/3/components/0: a collider 50000 m across with its object's scale (at most 10000 m)",
             // physics fields past their bounds, as from the console
             far + ": /objects/5/components/0/mass: must be from 0.001 to 1000000",
             far + ": /objects/5/components/0/velocity: must be from -1000 to 1000",
             std::string("drivetown check: 6 problems")})
        EXPECT_NE(r.output.find(line + "\n"), std::string::npos) << line << "\n" << r.output;
}

TEST(Check, RefusesTemplateBombs) {
    // Five levels of ten copies: 111,111 objects from five small files.
    CheckRun r = check(kData + "/scenes/bomb.json");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(kData + "/templates/Level5.json: /: the template expands to more than 100000 objects"),
              std::string::npos)
        << r.output;

    // Ten copies of a template that is fine on its own.
    r = check(kData + "/scenes/copies.json");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(kData + "/scenes/copies.json: /objects: the scene expands to more than 100000 objects"),
              std::string::npos)
        << r.output;
}

}  // namespace
