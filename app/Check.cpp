// `drivetown check [FILES]`: validates content and prints every problem, one per line.
#include <cstdio>

#include "app/Run.h"
#include "app/TextCoverage.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/scene/ContentCheck.h"
#include "game/GameTypes.h"
#include "kits/enginesound/EngineRecipeBook.h"

namespace app {

int runCheck(const Options& o) {
    game::registerGameTypes();
    std::vector<std::string> problems = engine::checkContent(o.checkFiles);
    if (o.checkFiles.empty()) {
        // The sound recipes are content too: clips and engine voices.
        for (auto& p : engine::ClipLibrary::validateFile(engine::ClipLibrary::defaultPath())) problems.push_back(p);
        for (auto& p : kits::enginesound::EngineRecipeBook::validateFile(engine::ClipLibrary::defaultPath()))
            problems.push_back(p);
    }
    // Every shown text has its English entry.
    for (auto& p : checkTextCoverage(o.checkFiles)) problems.push_back(p);
    for (auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "drivetown check: %zu problem%s\n", problems.size(), problems.size() == 1 ? "" : "s");
        return 1;
    }
    std::printf("drivetown check: all content is valid\n");
    return 0;
}

}  // namespace app
