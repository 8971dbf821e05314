/*
 * Runs the drivetown executable through the shell, waits for it to end and turns its output into a
 * RunResult. Live and replay runs differ only in the arguments around --script and share one path:
 * write the script, drain standard output, take the exit status, parse the lines. The script and
 * stderr files keep the same names within a process, so runs there must follow one another, each
 * overwriting the last one's files.
 */
#include "tests/app/GameRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>

namespace app_test {

std::vector<nlohmann::json> RunResult::values() const {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines)
        if (!(l.is_object() && l.contains("event"))) out.push_back(l);
    return out;
}

std::vector<nlohmann::json> RunResult::events(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines)
        if (l.is_object() && l.contains("event") && l["event"] == kind) out.push_back(l);
    return out;
}

std::string tempPath(const std::string& name) {
    return ::testing::TempDir() + "drivetown_" + std::to_string(getpid()) + "_" + name;
}

FreshStore::FreshStore(const std::string& name) : path(tempPath(name)) { clear(); }
FreshStore::~FreshStore() { clear(); }
void FreshStore::clear() const {
    // The empty suffix removes the database itself, the others SQLite's side files; a file that
    // does not exist is simply skipped.
    for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
}

namespace {

// Runs `drivetown ARGS` with `script` written to the file that ARGS name as {script}.
RunResult runWithScript(const std::string& script, const std::string& before, const std::string& after) {
    std::string scriptPath = tempPath("script.txt");
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the game starts.
    std::ofstream(scriptPath) << script;
    std::string errPath = tempPath("stderr.txt");
    std::string cmd =
        std::string(DRIVETOWN_EXE) + " " + before + " --script " + scriptPath + " " + after + " 2>" + errPath;
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int status = pclose(p);
    // -1 means no normal exit, so it matches no real exit status.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        // Without a final newline `end` is npos and substr clamps the huge count, keeping the last
        // line.
        std::string line = out.substr(start, end - start);
        // Parsing does not throw: a line that is not JSON stays in `lines` as a discarded value,
        // while blank lines are dropped, so "1\n\nx\n" gives two entries.
        if (!line.empty()) r.lines.push_back(nlohmann::json::parse(line, nullptr, false));
        start = end == std::string::npos ? out.size() : end + 1;
    }
    std::ifstream e(errPath);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
}

}  // namespace

RunResult runGame(const std::string& script, const std::string& args) {
    return runWithScript(script, "--headless", args);
}

RunResult runReplay(const std::string& replay, const std::string& script) {
    return runWithScript(script, "replay " + replay + " --headless", "");
}

}  // namespace app_test
