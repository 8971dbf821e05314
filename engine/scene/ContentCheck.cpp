/*
 * Runs the readers over content files only for the problems they report, and returns these as
 * lines of text. Without file names it covers a whole content folder: the listed scenes, the
 * templates, then materials and shapes. With names it picks a reader for each file by its name or
 * folder, and works out which content folder its templates come from.
 */
#include "engine/scene/ContentCheck.h"

#include <filesystem>

#include "engine/render/ShapeFile.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/MaterialFile.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/TemplateLibrary.h"
#include "engine/scene/UnguardedSolids.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

void checkScene(const std::string& file, TemplateLibrary& templates, ContentProblems& problems) {
    // The solids check needs a complete tree, so it is skipped when the document could not be
    // read; read has then filled `problems`.
    if (auto doc = SceneDocument::read(file, templates, problems)) checkUnguardedSolids(file, doc->roots(), problems);
}

void checkTemplateFile(const std::string& file, ContentProblems& problems) {
    fs::path p(file);
    if (!fileExists(file)) return problems.add(file, "", "file not found");
    // A template is read by name from its own folder, so its instances resolve beside it.
    ContentDir dir{p.parent_path().parent_path().string()};
    TemplateLibrary templates(dir);
    // For "content/templates/door.json" the folder is "content" and the name "door". The result is
    // dropped, as only the problems matter.
    templates.get(p.stem().string(), problems);
}

// The content folder a scene file belongs to: the one above scenes/ when it has templates
// or a build list, else the standard one.
ContentDir dirOfScene(const std::string& file, const ContentDir& fallback) {
    // "content/scenes/start.json" gives "content". A bare "start.json" gives an empty path, which
    // is refused below; otherwise the working directory would be searched. The error_code
    // overloads return false on failure instead of throwing.
    fs::path root = fs::path(file).parent_path().parent_path();
    std::error_code ec;
    if (!root.empty() && (fs::is_directory(root / "templates", ec) || fs::is_regular_file(root / "build.json", ec)))
        return ContentDir{root.string()};
    return fallback;
}

}  // namespace

std::vector<std::string> checkContent(const std::vector<std::string>& files) {
    return checkContent(files, ContentDir::standard());
}

std::vector<std::string> checkContent(const std::vector<std::string>& files, const ContentDir& dir) {
    ContentProblems problems;
    if (files.empty()) {
        BuildList list = BuildList::read(dir, problems);
        // One library serves all scenes, as they share a content folder. The loop over names()
        // also reaches templates that no scene uses.
        TemplateLibrary templates(dir);
        for (auto& e : list.entries()) checkScene(e.file, templates, problems);
        for (auto& name : templates.names()) templates.get(name, problems);
        if (fileExists(dir.materials())) readMaterialFile(dir.materials(), problems);
        // readShapeFile adds to a list of strings, not to ContentProblems, so the other lines are
        // taken out first and its own follow them.
        std::vector<std::string> out = problems.lines();
        if (fileExists(dir.shapes())) readShapeFile(dir.shapes(), out);
        return out;
    }
    std::vector<std::string> shapeProblems;
    for (auto& file : files) {
        fs::path p(file);
        std::string base = p.filename().string();
        // The file name is tested before the folder, so a "shapes.json" inside templates/ is read
        // as shapes.
        if (base == "build.json") {
            std::string parent = p.parent_path().string();
            BuildList::read(ContentDir{parent.empty() ? "." : parent}, problems);
        } else if (base == "materials.json") {
            readMaterialFile(file, problems);
        } else if (base == "shapes.json") {
            readShapeFile(file, shapeProblems);
        } else if (p.parent_path().filename() == "templates") {
            checkTemplateFile(file, problems);
        } else {
            // A new library for each scene, since the files given may belong to different content
            // folders.
            TemplateLibrary templates(dirOfScene(file, dir));
            checkScene(file, templates, problems);
        }
    }
    std::vector<std::string> out = problems.lines();
    out.insert(out.end(), shapeProblems.begin(), shapeProblems.end());
    return out;
}

}  // namespace engine
