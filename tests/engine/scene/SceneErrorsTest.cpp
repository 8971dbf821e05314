// Every kind of bad content, each as a small file, and the exact lines the loader gives.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/TemplateLibrary.h"
#include "tests/engine/scene/SceneTestTypes.h"

namespace {

namespace fs = std::filesystem;
using scene_test::dataDir;

// Chooses both the reader under test and the name the file is written under.
enum class Kind { Scene, BuildList };

// One case: the text goes to disk exactly as written, and the reader must give exactly the
// expected lines, in that order.
struct BadFile {
    // Also becomes the test's name once everything but letters and digits is removed, so it must
    // stay unique in that form.
    const char* what;
    Kind kind;
    std::string text;
    // FILE stands for the bad file, DATA for the fixture folder (its templates).
    std::vector<std::string> expected;
};

// Makes a chain of objects, each the only child of the one before. nested(2) gives {"objects":
// [{"name": "n", "children": [{"name": "n", "children": []}]}]}. The closing loop must run as
// often as the opening one, or the text would fail as malformed JSON before its depth is looked
// at.
std::string nested(int depth) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < depth; ++i) s += "{\"name\": \"n\", \"children\": [";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

// Used for long pointers such as the one in the values case. Counting the root as level 1, the
// `list` field is level 6, and 506 more steps of "/0" reach level 512. That value holds the first
// one past the limit, and the text's 600 brackets go well beyond it.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Points at the object `levels` steps below the first one: deepPointer(2) is
// "/objects/0/children/0/children/0". The top object counts as level 0, so the pointer with 129
// steps names the first object past the limit of 128. Only that one is reported, although the text
// goes on to 200 objects.
std::string deepPointer(int levels) {
    std::string p = "/objects/0";
    for (int i = 0; i < levels; ++i) p += "/children/0";
    return p;
}

// The list is built on the first call and then kept, so references into it stay valid. It sits
// inside a function because the test registration at the end of the file needs its size before any
// test body runs, and a call is sure to find it built. Tests refer to cases by their position in
// it.
const std::vector<BadFile>& badFiles() {
    static const std::vector<BadFile> cases = {
        {"malformed JSON names line and column",
         Kind::Scene,
         "{\"objects\": [\n  {\"name\": \"A\",, }\n]}",
         {"FILE: /: malformed JSON at line 2, column 16: object key - unexpected ','; expected string literal"}},
        {"duplicate keys are refused, not silently dropped",
         Kind::Scene,
         R"({"objects": [{"name": "A", "position": [0, 0, 0], "name": "B", "position": [1, 1, 1]}]})",
         {"FILE: /objects/0: duplicate key \"name\"", "FILE: /objects/0: duplicate key \"position\""}},
        {"values nested too deep are refused",
         Kind::Scene,
         R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "list": )" + std::string(600, '[') +
             std::string(600, ']') + "}]}]}",
         {"FILE: /objects/0/components/0/list" + repeat("/0", 506) + ": values nested deeper than 512 levels"}},
        {"a scene is an object",
         Kind::Scene,
         "[1, 2]",
         {"FILE: /: expected a scene {\"name\": ..., \"objects\": [...]}"}},
        {"scene keys",
         Kind::Scene,
         R"({"name": 3, "object": []})",
         {"FILE: /name: expected a string", "FILE: /object: unknown key \"object\" (a scene has name, objects)",
          "FILE: /: a scene needs \"objects\": [...]"}},
        {"object keys and values",
         Kind::Scene,
         R"({"objects": [{"colour": 1, "active": "yes", "position": [1, 2], "children": {}}]})",
         {"FILE: /objects/0/colour: unknown key \"colour\" (an object has name, tag, active, position, rotation, "
          "scale, components, children)",
          "FILE: /objects/0/active: expected true or false",
          "FILE: /objects/0/position: expected [x, y, z] of finite numbers",
          "FILE: /objects/0/children: expected a list of objects", "FILE: /objects/0: an object needs a \"name\""}},
        {"numbers past the range of a float are not finite",
         Kind::Scene,
         R"({"objects": [{"name": "A", "position": [1e39, 0, 0],
             "components": [{"type": "SceneProbe", "speed": -1e39, "offset": [0, 3.5e38, 0]}]}]})",
         {"FILE: /objects/0/position: expected [x, y, z] of finite numbers",
          "FILE: /objects/0/components/0/speed: number is not finite",
          "FILE: /objects/0/components/0/offset: expected [x, y, z] of finite numbers"}},
        {"unknown component type",
         Kind::Scene,
         R"({"objects": [{"name": "A", "components": [{"type": "Nope"}, {"speed": 1}]}]})",
         {"FILE: /objects/0/components/0/type: unknown component type \"Nope\"",
          "FILE: /objects/0/components/1: a component needs a \"type\""}},
        {"unknown field",
         Kind::Scene,
         R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "speeed": 1}]}]})",
         {"FILE: /objects/0/components/0/speeed: SceneProbe has no field \"speeed\""}},
        {"read-only field",
         Kind::Scene,
         R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "awakes": 2}]}]})",
         {"FILE: /objects/0/components/0/awakes: SceneProbe.awakes is read-only"}},
        {"wrong types, every one reported",
         Kind::Scene,
         R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "count": "many", "speed": true,
             "offset": [1, 2, "z"], "list": ["/A", 4], "enabled": 1}]}]})",
         {"FILE: /objects/0/components/0/enabled: expected true or false",
          "FILE: /objects/0/components/0/count: expected an integer",
          "FILE: /objects/0/components/0/speed: expected a number",
          "FILE: /objects/0/components/0/offset: expected [x, y, z] of finite numbers",
          "FILE: /objects/0/components/0/list/1: expected an object path or null"}},
        {"reference to nothing, absolute and relative",
         Kind::Scene,
         R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "target": "/A/Nowhere",
             "list": ["./Gone", "B"]}]}]})",
         {"FILE: /objects/0/components/0/target: no object at \"/A/Nowhere\"",
          "FILE: /objects/0/components/0/list/0: no object at \"./Gone\"",
          "FILE: /objects/0/components/0/list/1: \"B\" is not a path: start it with \"/\" (from the top of the "
          "scene) or \".\" (from the template's root)"}},
        {"reference to an object without the component",
         Kind::Scene,
         R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "body": "/A"}]}]})",
         {"FILE: /objects/0/components/0/body: object \"/A\" has no SceneBody"}},
        {"unknown asset, and unknown template named in a field",
         Kind::Scene,
         R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "look": "glossy", "spawn": "Tank"}]}]})",
         {"FILE: /objects/0/components/0/look: unknown testlook \"glossy\"",
          "FILE: /objects/0/components/0/spawn: unknown template \"Tank\" (no file DATA/templates/Tank.json)"}},
        {"class validator",
         Kind::Scene,
         R"({"objects": [{"name": "A", "components": [{"type": "SceneBody", "radius": -1}]}]})",
         {"FILE: /objects/0/components/0/radius: radius must not be negative"}},
        {"template not found",
         Kind::Scene,
         R"({"objects": [{"template": "Nope"}, {"template": "../build"}]})",
         {"FILE: /objects/0/template: template \"Nope\" not found (no file DATA/templates/Nope.json)",
          "FILE: /objects/1/template: \"../build\" is not a template name (a file name in templates/, without "
          ".json)"}},
        {"template cycle",
         Kind::Scene,
         R"({"objects": [{"template": "CycleA"}]})",
         {"DATA/templates/CycleB.json: /children/0/template: template cycle: CycleA -> CycleB -> CycleA"}},
        {"a broken template reports its own lines",
         Kind::Scene,
         R"({"objects": [{"template": "Broken"}]})",
         {"DATA/templates/Broken.json: /components/0/speeed: SceneProbe has no field \"speeed\""}},
        {"a template's absolute path is checked in the scene using it",
         Kind::Scene,
         R"({"objects": [{"template": "Seeker"}]})",
         {"DATA/templates/Seeker.json: /components/0/target: no object at \"/World/Goal\""}},
        {"instance keys and overrides",
         Kind::Scene,
         R"({"objects": [{"template": "Car", "children": [], "overrides": [
             {"path": "./Hood"}, {"path": "Body"}, {"path": "./Body", "components": {"SceneProbe": {}}},
             {"path": ".", "components": {"SceneProbe": {"speeed": 1, "target": "./Nowhere"}}}]}]})",
         {"FILE: /objects/0/children: unknown key \"children\" (an instance has template, name, tag, active, "
          "position, rotation, scale, overrides)",
          "FILE: /objects/0/overrides/0/path: no object at \"./Hood\" in template Car",
          "FILE: /objects/0/overrides/1/path: an override's path starts with \".\" (the instance's root), e.g. "
          "\"./Body\"",
          "FILE: /objects/0/overrides/2/components/SceneProbe: \"./Body\" of template Car has no SceneProbe",
          "FILE: /objects/0/overrides/3/components/SceneProbe/speeed: SceneProbe has no field \"speeed\"",
          "FILE: /objects/0/overrides/3/components/SceneProbe/target: no object at \"./Nowhere\""}},
        {"override values are checked in the instance",
         Kind::Scene,
         R"({"objects": [{"template": "Car", "overrides": [
             {"path": ".", "components": {"SceneProbe": {"target": "./Nowhere", "count": 1.5}}}]}]})",
         {"FILE: /objects/0/overrides/0/components/SceneProbe/target: no object at \"./Nowhere\"",
          "FILE: /objects/0/overrides/0/components/SceneProbe/count: expected an integer"}},
        {"nesting too deep is refused, not a crash",
         Kind::Scene,
         nested(200),
         {"FILE: " + deepPointer(129) + ": objects nested deeper than 128 levels"}},
        {"build list: duplicate index and missing scene file",
         Kind::BuildList,
         R"({"scenes": [{"index": 0, "file": "scenes/good.json"}, {"index": 0, "file": "scenes/x.json"},
             {"index": -1, "file": ""}, {"file": 3}]})",
         {"FILE: /scenes/1/file: scene file not found: scenes/x.json",
          "FILE: /scenes/1/index: build index 0 is already used by /scenes/0",
          "FILE: /scenes/2/file: expected the scene file's path, from the content folder",
          "FILE: /scenes/2/index: expected a build index: a whole number from 0",
          "FILE: /scenes/3/file: expected the scene file's path, from the content folder",
          "FILE: /scenes/3: an entry needs an \"index\""}},
        {"build list: shape",
         Kind::BuildList,
         R"({"list": []})",
         {"FILE: /list: unknown key \"list\" (build.json has scenes)", "FILE: /: build.json needs \"scenes\": [...]"}},
    };
    return cases;
}

// Works on its own copy of `s`. The search goes on after the inserted text, so a replacement that
// contains `from` is not replaced again: "a" to "aa" ends after one pass. `from` must not be
// empty, since an empty string is found at every position and the loop would not end.
std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// The parameter is an index into `badFiles()`, not the case itself.
class SceneErrors : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override {
        // Registration has to come first, because the loop below uses the result of `find` without
        // checking it.
        scene_test::registerSceneTestTypes();
        // Type tests keep one prototype per class for good; make them before counting handles.
        for (const char* name : {"SceneProbe", "SceneBody"}) engine::Registry::instance().find(name)->prototype();
    }
};

// Writes the case to a temporary folder, reads it with the matching reader, then checks three
// things: nothing was returned, no object is left alive, and the problem lines are exactly the
// expected ones. The checks are all of the kind that lets the test go on, so the folder is removed
// at the end even when one fails.
TEST_P(SceneErrors, GivesEveryProblemAndBuildsNothing) {
    const BadFile& c = badFiles()[GetParam()];
    SCOPED_TRACE(c.what);
    // The process id keeps test processes running at the same time out of each other's files.
    // Cases within one process use the same folder in turn, each removing it when done.
    fs::path dir = fs::temp_directory_path() / ("drivetown_scene_errors_" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    // Scene files are checked against the fixture templates; build lists against `dir`.
    std::string file = (dir / (c.kind == Kind::BuildList ? "build.json" : "bad.json")).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the reader opens the file.
    std::ofstream(file) << c.text;
    // Gives the first build list entry a file that exists, so only "scenes/x.json" is reported as
    // not found. Its content "{}" is no valid scene, yet no line is expected for it: the list only
    // needs the file to be there.
    if (c.kind == Kind::BuildList) std::ofstream((dir / "scenes/good.json").string()) << "{}";

    // Taken just before reading, so any handle still alive afterwards comes from the reader.
    size_t handlesBefore = engine::HandleTable::instance().liveCount();
    engine::ContentProblems problems;
    if (c.kind == Kind::Scene) {
        // The library lives only inside this branch, so anything it holds is gone before the
        // handles are counted again.
        engine::TemplateLibrary templates(engine::ContentDir{dataDir()});
        EXPECT_EQ(engine::SceneDocument::read(file, templates, problems), nullptr);
    } else {
        // The reader gets the folder and finds "build.json" in it. The result must be empty even
        // where some entries are good, as the first one is in the duplicate index case.
        EXPECT_TRUE(engine::BuildList::read(engine::ContentDir{dir.string()}, problems).entries().empty());
    }
    EXPECT_EQ(engine::HandleTable::instance().liveCount(), handlesBefore) << "objects were made";

    std::vector<std::string> got;
    // Both paths depend on the machine, and the file's also on the process id, so they are swapped
    // for the fixed words used in the expected lines.
    for (auto& line : problems.lines()) got.push_back(replaceAll(replaceAll(line, file, "FILE"), dataDir(), "DATA"));
    // Compares the whole list, so a missing, extra or reordered line fails as much as a wrong one.
    EXPECT_EQ(got, c.expected);
    fs::remove_all(dir);
}

// The range leaves out its end, so it gives each valid index once, and a case added to the list is
// run without any change here.
INSTANTIATE_TEST_SUITE_P(BadFiles, SceneErrors, ::testing::Range<size_t>(0, badFiles().size()), [](const auto& info) {
    std::string name;
    // Test names may hold only letters, digits and underscores, so "scene keys" becomes
    // "scenekeys". The cast is needed because `isalnum` is undefined for negative values, which a
    // plain char can have.
    for (char ch : std::string(badFiles()[info.param].what))
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
    return name;
});

}  // namespace
