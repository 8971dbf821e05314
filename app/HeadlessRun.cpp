// `drivetown --headless --script FILE|-`: the real game without a window, driven line by line.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/Console.h"
#include "app/GameSession.h"
#include "app/Run.h"
#include "app/replay/ReplayRecorder.h"
#include "engine/prefs/PrefsStore.h"

namespace app {

namespace {

// With --record, the replay of the run so far is written however the script ends.
bool saveRecording(replay::ReplayRecorder* recorder, const std::string& path) {
    if (!recorder) return true;
    if (auto e = replay::writeReplayFile(path, replay::encode(recorder->snapshot()))) {
        std::fprintf(stderr, "drivetown: %s\n", e->c_str());
        return false;
    }
    return true;
}

}  // namespace

int runHeadless(const Options& o) {
    std::ifstream file;
    std::istream* in = &std::cin;
    std::string name = o.script == "-" ? "<stdin>" : o.script;
    if (o.script != "-") {
        file.open(o.script);
        if (!file) {
            std::fprintf(stderr, "drivetown: cannot read script %s\n", o.script.c_str());
            return 1;
        }
        in = &file;
    }

    GameSession session;
    std::unique_ptr<replay::ReplayRecorder> recorder;
    if (!o.record.empty())
        session.setBeforeFirstScene([&](engine::Runtime& rt) {
            recorder = std::make_unique<replay::ReplayRecorder>(rt, o, /*windowed=*/false);
            recorder->attach(nullptr);
        });
    if (auto error = session.open(o, /*windowed=*/false)) {
        std::fprintf(stderr, "drivetown: %s\n", error->c_str());
        return 1;
    }
    Console console(session.runtime(), session.consoleHost(), std::cout, static_cast<float>(o.dt));

    std::string line;
    int lineNo = 0;
    while (std::getline(*in, line)) {
        ++lineNo;
        if (auto error = console.execute(line)) {
            std::fprintf(stderr, "%s:%d: %s\n", name.c_str(), lineNo, error->c_str());
            saveRecording(recorder.get(), o.record);
            session.close();
            return 2;
        }
        if (recorder && replay::changesTheGame(line)) recorder->action(line);
        if (engine::PrefsStore::terminationRequested()) break;
    }
    const bool saved = saveRecording(recorder.get(), o.record);
    session.close();
    return saved ? 0 : 1;
}

}  // namespace app
