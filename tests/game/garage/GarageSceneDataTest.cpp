// Garage scene data that cannot work is reported at load: a selector without cars or with a
// start index outside its list, list settings outside their ranges, and list variants that do
// not fill the list.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/scene/SceneLoader.h"
#include "tests/game/garage/GarageScene.h"

namespace {

// The problems of loading a scene whose one object "/Ui" carries `component`.
std::vector<std::string> problemsOf(const std::string& component) {
    garage_test::TempFile file("scene_data.json");
    {
        std::ofstream out(file.path);
        out << R"({"name": "Garage", "objects": [
                 {"name": "Car0"}, {"name": "Car1"},
                 {"name": "Ui", "components": [)"
            << component << "]}]}";
    }
    engine::ContentProblems problems;
    auto scene = engine::SceneLoader::standard().buildFile(file.path, problems);
    std::vector<std::string> lines;
    for (const auto& l : problems.lines()) lines.push_back(l.substr(l.find(": ") + 2));
    return lines;
}

TEST(GarageSceneData, SelectorAndListSettingsThatCannotWorkAreReported) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(problemsOf(R"({"type": "CharacterSelector", "characters": ["/Car0", "/Car1"], "selectedCharacter": 1})"),
              Lines{});
    EXPECT_EQ(problemsOf(R"({"type": "CharacterSelector", "characters": []})"),
              Lines{"/objects/2/components/0: characters must list at least one car"});
    EXPECT_EQ(problemsOf(R"({"type": "CharacterSelector", "characters": ["/Car0", "/Car1"], "selectedCharacter": 2})"),
              Lines{"/objects/2/components/0/selectedCharacter: selectedCharacter must be an index into characters "
                    "(0 to 1)"});
    EXPECT_EQ(problemsOf(R"({"type": "SnapScrolling", "panCount": 3, "panOffset": 50, "scaleSpeed": 4,
                             "panTemplate": "GaragePanel"})"),
              Lines{});
    EXPECT_EQ(problemsOf(R"({"type": "SnapScrolling", "panCount": 0, "scaleSpeed": 0.5})"),
              (Lines{"/objects/2/components/0/panCount: panCount must lie between 1 and 50",
                     "/objects/2/components/0/scaleSpeed: scaleSpeed must lie between 1 and 20"}));
    // Variants, when given, fill every panel, and each must exist.
    EXPECT_EQ(problemsOf(R"({"type": "SnapScrolling", "panCount": 2, "panTemplate": "ModeCard",
                             "panVariants": ["ModeCardZombies", "ModeCardRacing"]})"),
              Lines{});
    EXPECT_EQ(problemsOf(R"({"type": "SnapScrolling", "panCount": 3, "panTemplate": "ModeCard",
                             "panVariants": ["ModeCardZombies", "ModeCardRacing"]})"),
              Lines{"/objects/2/components/0/panVariants: panVariants must name one template per panel: 3, not 2"});
    Lines unknown = problemsOf(R"({"type": "SnapScrolling", "panCount": 1, "panVariants": ["ModeCardNowhere"]})");
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].rfind("/objects/2/components/0/panVariants/0: unknown template \"ModeCardNowhere\"", 0), 0u)
        << unknown[0];
}

}  // namespace
