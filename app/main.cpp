// drivetown: the windowed game, its headless automation console, and `check` for content.
#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/scene/ContentDir.h"

#include "app/Options.h"
#include "app/Run.h"
#include "app/Soak.h"
#include "app/Version.h"
#include "app/replay/ReplayRun.h"

// Parses the command line, finds the content folder, then hands over to one mode and returns its
// status: subcommands are tested first, then --headless, and the window is what remains. Before
// that, status 2 means a wrong command line and 1 that no content was found.
int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // A software GL driver starts a rasterising thread per core, and each would get its own
    // malloc arena; two arenas hold the game's memory with less left idle.
    mallopt(M_ARENA_MAX, 2);
#endif
    app::Options o;
    CLI::App cli{
        "drivetown: a 3D driving game. Pick a car in the garage, fit engines, and drive\n"
        "free roam, a zombie hunt, races and a speed test."};
    cli.set_version_flag("--version", std::string("drivetown ") + app::kVersion);

    cli.add_flag("--headless", o.headless, "Run without a window, driven by --script");
    cli.add_option("--script", o.script, "Automation console script (FILE, or - for standard input)");
    cli.add_option("--prefs", o.prefs, "Preferences store (PATH, or :memory: to keep nothing)");
    cli.add_option("--settings", o.settings, "Settings file (PATH, or :memory: to keep nothing)");
    cli.add_option("--lang", o.lang, "Language of every text, for this run")->check(CLI::IsMember({"ru", "en"}));
    // The lower bound also keeps out zero and negative steps, with which simulated time would not
    // advance.
    cli.add_option("--dt", o.dt, "Headless frame length in seconds")->check(CLI::Range(1e-4, 1.0));
    auto* scene =
        cli.add_option("--scene", o.scene, "Start in the scene of this build index")->check(CLI::Range(0, 1000));
    // Only one of the two may name the starting scene; giving both is a parse error, which is why
    // the --scene option's pointer is kept above.
    cli.add_option("--scene-file", o.sceneFile, "Start in a scene file outside the build list")->excludes(scene);
    cli.add_option("--seed", o.seed, "Seed for everything random");
    cli.add_option("--width", o.width, "Window width")->check(CLI::Range(160, 16384));
    cli.add_option("--height", o.height, "Window height")->check(CLI::Range(120, 16384));
    cli.add_flag("--fullscreen", o.fullscreen, "Full-screen window, for this run");
    cli.add_option("--quality", o.quality, "Graphics quality level 0 to 5, for this run")->check(CLI::Range(0, 5));
    // The leading '!' makes this a negative flag: --no-vsync stores false in o.vsync, and without
    // it the default stays.
    cli.add_flag("!--no-vsync", o.vsync, "Do not wait for the display's refresh");
    cli.add_option("--screenshot", o.screenshot, "Render --frames frames, save a PNG to FILE and exit");
    cli.add_option("--frames", o.frames, "Frames to render before --screenshot")->check(CLI::Range(1, 1000000));
    cli.add_option("--record", o.record, "Write a replay of the run to FILE");

    // The replay subcommand has its own headless and script variables, apart from o.headless and
    // o.script. `drivetown replay FILE --headless` sets replayHeadless, while a --headless placed
    // before `replay` sets o.headless, which does not choose the replay mode below.
    std::string replayFile, replayScript;
    bool replayHeadless = false;
    auto* replay = cli.add_subcommand("replay", "Watch a replay in the window, or re-simulate it with --headless");
    replay->add_option("file", replayFile, "The replay file")->required();
    replay->add_flag("--headless", replayHeadless, "Re-simulate without a window, then run --script on the end state");
    replay->add_option("--script", replayScript, "Console lines (queries) run on the end state (FILE, or -)");
    cli.add_option("--data-dir", o.dataDir, "Folder of the game's content (default: where it is installed)");

    auto* check = cli.add_subcommand("check", "Validate all content, or the given scene and template files");
    check->add_option("files", o.checkFiles, "Files to check (default: everything in the build list)");
    auto* cartest = cli.add_subcommand("cartest", "Table of every car with every engine: 0-100 km/h and top speed");
    app::SoakOptions soakOptions;
    auto* soak = cli.add_subcommand("soak", "A seeded monkey plays every scene headless; checks transforms and memory");
    soak->add_option("--frames", soakOptions.frames, "Frames to play")->check(CLI::Range(1LL, 100000000LL));
    // Not the top-level --seed: `drivetown --seed 3 soak --seed 7` puts 3 in o.seed and gives the
    // monkey 7.
    soak->add_option("--seed", soakOptions.seed, "Seed of the monkey");
    // The minimum of 1 matters: runSoak takes the frame number modulo this value, and zero would
    // be a division by zero.
    soak->add_option("--switch-every", soakOptions.switchEvery, "Frames between scene switches")
        ->check(CLI::Range(1, 1000000));

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also reports --help and --version by throwing. exit() prints the text or the error
        // and returns 0 for those two; every other code becomes 2.
        return cli.exit(e) == 0 ? 0 : 2;
    }
    engine::ContentSearch content = engine::findContent(o.dataDir);
    if (content.found.empty()) {
        std::fprintf(stderr, "drivetown: cannot find the game's content (a folder holding build.json); looked in:\n");
        for (const std::string& folder : content.tried) std::fprintf(stderr, "  %s\n", folder.c_str());
        std::fprintf(stderr, "give --data-dir DIR or set DRIVETOWN_DATA_DIR\n");
        return 1;
    }
    // Has to come before any mode runs, since code such as checkTextCoverage gets its folders from
    // ContentDir::standard().
    engine::ContentDir::useAsStandard({content.found});
    // The pointer itself is not tested: a CLI::App converts to true when it was given on the
    // command line.
    if (*check) return app::runCheck(o);
    if (*cartest) return app::runCarTest(o);
    if (*soak) return app::runSoak(o, soakOptions);
    if (*replay) {
        // Checked by hand after parsing, with the same status 2 as a parse error; the windowed
        // replay call takes no script.
        if (!replayHeadless && !replayScript.empty()) {
            std::fprintf(stderr, "drivetown: replay --script runs only with --headless\n");
            return 2;
        }
        return replayHeadless ? app::runReplayHeadless(o, replayFile, replayScript)
                              : app::runReplayWindowed(o, replayFile);
    }
    // Both directions are enforced: --headless without --script stops here, and --script without
    // --headless stops just below.
    if (o.headless) {
        if (o.script.empty()) {
            std::fprintf(stderr, "drivetown: --headless needs --script FILE (or - for standard input)\n");
            return 2;
        }
        return app::runHeadless(o);
    }
    if (!o.script.empty()) {
        std::fprintf(stderr, "drivetown: --script runs only with --headless\n");
        return 2;
    }
    std::string commandLine;
    // Joined with single blanks and no quoting, so an argument that holds a blank reads like two.
    // The first one, i == 0, gets no blank before it.
    for (int i = 0; i < argc; ++i) commandLine += (i ? " " : "") + std::string(argv[i]);
    return app::runWindowed(o, commandLine);
}
