// `drivetown --headless --script FILE|-`: the real game without a window, driven line by line.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/Console.h"
#include "app/GameSession.h"
#include "app/Run.h"
#include "app/ScriptReader.h"
#include "app/TerminationSignal.h"
#include "app/replay/ReplayRecorder.h"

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

// Ends the session; changes it could not save are a failure of the run.
int closeWith(GameSession& session, int status) {
    if (auto lost = session.close()) {
        std::fprintf(stderr, "drivetown: %s\n", lost->c_str());
        return status == 0 ? 1 : status;
    }
    return status;
}

}  // namespace

int runHeadless(const Options& o) {
    std::ifstream file;
    TerminableInput stdinBuffer(0);
    std::istream stdinStream(&stdinBuffer);
    std::istream* in = &stdinStream;
    std::string name = o.script == "-" ? "<stdin>" : o.script;
    if (o.script != "-") {
        file.open(o.script, std::ios::binary);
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

    ScriptReader reader(*in);
    std::string line;
    int lineNo = 0;
    for (;;) {
        ScriptReader::Status read = reader.next(line);
        if (read == ScriptReader::Status::End) break;
        if (read == ScriptReader::Status::Failed) {
            std::fprintf(stderr, "drivetown: cannot read script %s after line %d\n", name.c_str(), lineNo);
            saveRecording(recorder.get(), o.record);
            return closeWith(session, 1);
        }
        ++lineNo;
        if (read == ScriptReader::Status::TooLong) {
            std::fprintf(stderr, "%s:%d: line longer than %zu bytes\n", name.c_str(), lineNo,
                         ScriptReader::kMaxLineBytes);
            saveRecording(recorder.get(), o.record);
            return closeWith(session, 2);
        }
        if (auto error = console.execute(line)) {
            std::fprintf(stderr, "%s:%d: %s\n", name.c_str(), lineNo, error->c_str());
            saveRecording(recorder.get(), o.record);
            return closeWith(session, 2);
        }
        if (recorder && replay::changesTheGame(line)) recorder->action(line);
        if (app::terminationRequested()) break;
    }
    if (app::terminationRequested()) {
        // Stopped from outside (in a line, or while waiting for one): what was played is
        // saved, and the status says a signal ended the run, as if it had not been caught.
        int sig = app::terminationSignal();
        std::fprintf(stderr, "drivetown: stopped by signal %d at %s:%d\n", sig, name.c_str(), lineNo);
        saveRecording(recorder.get(), o.record);
        return closeWith(session, 128 + sig);
    }
    const bool saved = saveRecording(recorder.get(), o.record);
    return closeWith(session, saved ? 0 : 1);
}

}  // namespace app
