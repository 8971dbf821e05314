// `drivetown --headless --script FILE|-`: the real game without a window, driven line by line.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "app/Console.h"
#include "app/GameSession.h"
#include "app/Run.h"
#include "engine/prefs/PrefsStore.h"

namespace app {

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
            session.close();
            return 2;
        }
        if (engine::PrefsStore::terminationRequested()) break;
    }
    session.close();
    return 0;
}

}  // namespace app
