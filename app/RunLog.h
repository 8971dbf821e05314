// A log of the last runs of the game in a window, for the player to attach to a bug report:
// $XDG_STATE_HOME/drivetown/drivetown.log (else ~/.local/state/drivetown/), the previous
// runs' as drivetown.1.log .. drivetown.4.log. Everything the game writes to standard error
// goes there too, after a line saying when the run started and how it was called; standard
// error itself still shows all of it.
#pragma once

#include <cstdio>
#include <string>
#include <thread>

namespace app {

class RunLog {
public:
    static constexpr int kRunsKept = 5;

    // The log folder, created when missing.
    static std::string folder();

    // Starts copying standard error into a fresh log (the older ones move up by one). A log
    // that cannot be opened is reported and the run goes on without one.
    void start(const std::string& commandLine);
    // Flushes and stops the copy; standard error is the terminal's again.
    void stop();
    ~RunLog() { stop(); }

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    int savedStderr_ = -1;
    int pipeRead_ = -1;
    std::thread copier_;
};

}  // namespace app
