// The shipped scenes report every advert occasion of normal play: each button that starts a
// mode or returns to the garage also counts an occasion on an AdPacer, and each race finish
// panel and wave reward carries an AdOccasion that points at one.
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/ContentDir.h"

namespace {

using Json = nlohmann::json;

// The operations that start a mode or go back to the garage.
const std::set<std::pair<std::string, std::string>> kOccasionOperations = {
    {"LoadLevelScript", "Menu"},         {"LoadLevelScript", "FreeRoad"},     {"LoadLevelScript", "Zombie"},
    {"LoadLevelScript", "Racing"},       {"LoadLevelScript", "testspeed"},    {"CharacterSelector", "StartGame2"},
    {"CharacterSelector", "StartGame3"}, {"CharacterSelector", "StartGame4"}, {"CharacterSelector", "StartGame5"},
    {"CharacterSelector", "StartGame6"},
};

// In scenes and full templates the components are a list of objects with a "type"; an object
// without the list has none.
bool hasComponent(const Json& object, const std::string& type) {
    for (const Json& c : object.value("components", Json::array()))
        if (c.value("type", "") == type) return true;
    return false;
}

// Holds the scene's JSON and finds objects in it by path. Pointers from at() lead into this copy
// and are valid as long as the walk lives.
class SceneWalk {
public:
    explicit SceneWalk(Json scene) : scene_(std::move(scene)) {}

    // The object at an absolute path such as "/Canvas/FinishPanel"; null when none.
    const Json* at(const std::string& path) const {
        const Json* level = &scene_["objects"];
        const Json* found = nullptr;
        // Starts past the leading slash. For "/Canvas/FinishPanel" the first round takes "Canvas",
        // up to the slash at index 7, and the second starts at 8 and takes the rest. An empty path
        // skips the loop and gives null.
        size_t start = 1;
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
            found = nullptr;
            // Among siblings with the same name the first one wins.
            for (const Json& o : *level)
                if (o.value("name", "") == name) {
                    found = &o;
                    break;
                }
            if (!found) return nullptr;
            // An object without children continues with the empty list, so a longer path ends in
            // null at the next step. The list is a member because level keeps its address.
            level = found->contains("children") ? &(*found)["children"] : &empty_;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return found;
    }
    // Takes JSON rather than a string because the key may be absent or null in the scene; both
    // count as no pacer.
    bool pacerAt(const Json& path) const {
        const Json* o = path.is_string() ? at(path.get<std::string>()) : nullptr;
        return o && hasComponent(*o, "AdPacer");
    }
    // Visits a parent before its children and passes paths in the form at() accepts.
    template <class F>
    void forEachObject(F&& f) const {
        walk(scene_["objects"], "", f);
    }

private:
    template <class F>
    void walk(const Json& list, const std::string& parent, F& f) const {
        for (const Json& o : list) {
            std::string path = parent + "/" + o.value("name", "");
            f(o, path);
            if (o.contains("children")) walk(o["children"], path, f);
        }
    }
    Json scene_;
    const Json empty_ = Json::array();
};

// The click events of a copy of template `name`, by path inside the copy ("." its root,
// "./Go" a child): a variant's overrides replace its base template's events.
std::map<std::string, Json> templateClicks(const engine::ContentDir& content, const std::string& name) {
    Json t = Json::parse(std::ifstream(content.templateFile(name)));
    std::map<std::string, Json> clicks;
    // A variant names its base, which is resolved first and may be a variant itself. The overrides
    // of this file are laid over the result, so the outermost variant wins.
    if (t.contains("template")) {
        clicks = templateClicks(content, t["template"]);
        for (const Json& o : t.value("overrides", Json::array())) {
            // Overrides key their components by type name, unlike the list in a full template. An
            // override that leaves onClick out keeps the base's events.
            const Json button = o.value("components", Json::object()).value("Button", Json::object());
            if (button.contains("onClick")) clicks[o.value("path", "")] = button["onClick"];
        }
        return clicks;
    }
    // The lambda receives itself as an argument because it cannot use its own name while its type
    // is still being deduced.
    auto walk = [&](auto& self, const Json& o, const std::string& path) -> void {
        for (const Json& c : o.value("components", Json::array()))
            if (c.value("type", "") == "Button") clicks[path] = c.value("onClick", Json::array());
        for (const Json& child : o.value("children", Json::array()))
            self(self, child, path + "/" + child.value("name", ""));
    };
    walk(walk, t, ".");
    return clicks;
}

}  // namespace

TEST(AdOccasionData, EveryModeStartReturnFinishAndRewardCountsAnOccasion) {
    const engine::ContentDir content = engine::ContentDir::standard();
    Json build = Json::parse(std::ifstream(content.buildList()));
    // Counts across all scenes of the build list, for the check at the end.
    int occasions = 0;
    for (const Json& entry : build["scenes"]) {
        const std::string file = entry["file"];
        SceneWalk scene(Json::parse(std::ifstream(content.file(file))));
        auto checkClick = [&](const Json& onClick, const std::string& where) {
            // Both flags gather over the whole list, so the counting binding may stand before or
            // after the one that changes the mode.
            bool occasion = false, counted = false;
            for (const Json& e : onClick) {
                occasion |= kOccasionOperations.count({e.value("behaviour", ""), e.value("operation", "")}) > 0;
                // Calling the operation is not enough: the target must be an object of this same
                // scene that carries an AdPacer.
                counted |= e.value("behaviour", "") == "AdPacer" && e.value("operation", "") == "acionAd" &&
                           scene.pacerAt(e.value("target", Json()));
            }
            if (occasion) ++occasions;
            // Buttons that do not change the mode pass whether they count or not.
            EXPECT_TRUE(counted || !occasion) << file << " " << where << ": changes mode without counting";
        };
        scene.forEachObject([&](const Json& o, const std::string& path) {
            for (const Json& c : o.value("components", Json::array())) {
                const std::string type = c.value("type", "");
                if (type == "Button") checkClick(c.value("onClick", Json::array()), path);
                // A snapping list's cards are copies of templates made at run time.
                if (type == "SnapScrolling") {
                    // The variants take precedence; the single template is used when there are
                    // none. Events inside a card name their targets by scene path, so they are
                    // checked against this scene.
                    Json panels = c.value("panVariants", Json::array());
                    if (panels.empty()) panels.push_back(c.value("panTemplate", ""));
                    for (const Json& name : panels)
                        for (const auto& [inside, onClick] : templateClicks(content, name))
                            checkClick(onClick, path + " panel " + name.get<std::string>() + " " + inside);
                }
                // A wave reward (a reward credit) and a race's finish display.
                const Json* shown = type == "addmoney" ? &o : nullptr;
                if (type == "FinishTrigger" && c.contains("Canvas") && c["Canvas"].is_string())
                    shown = scene.at(c["Canvas"]);
                if (!shown) continue;
                ++occasions;
                bool counted = false;
                // One AdOccasion that points at a pacer is enough, even if others on the object do
                // not.
                for (const Json& s : shown->value("components", Json::array()))
                    counted |= s.value("type", "") == "AdOccasion" && scene.pacerAt(s.value("adPacerObject", Json()));
                EXPECT_TRUE(counted) << file << " " << path << ": is shown without counting an occasion";
            }
        });
    }
    // Without a lower bound the test would also pass if the walk found nothing, for example after
    // a key in the scene files was renamed.
    EXPECT_GE(occasions, 15) << "the walk found the buttons and panels";
}
