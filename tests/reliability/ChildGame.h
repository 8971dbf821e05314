// The real drivetown executable run headless as a child process on the wallet scene, with
// pipes to its standard input, output and error, so a test can drive it line by line, read
// what it prints as it prints it, and kill it at any moment.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace reliability {

class ChildGame {
public:
    struct Setup {
        std::string prefs;
        // A script file, or empty to drive the game through standard input.
        std::string script;
        // A file-size limit (bytes) set before the game starts, with SIGXFSZ ignored so that a
        // write past it fails the way a full disk does; -1 for none.
        long long fileSizeLimit = -1;
    };

    explicit ChildGame(const Setup& setup);
    ~ChildGame();
    ChildGame(const ChildGame&) = delete;
    ChildGame& operator=(const ChildGame&) = delete;

    pid_t pid() const { return pid_; }
    // Writes script lines to the game's standard input.
    void send(const std::string& lines);
    void closeInput();

    // Reads output until a new complete line arrives (true) or `seconds` pass (false).
    bool waitForLine(double seconds);
    // Reads output for `seconds`, or until the game's output ends.
    void pump(double seconds);
    // Complete lines of standard output so far, and all of standard error.
    const std::vector<std::string>& lines() const { return lines_; }
    const std::string& err() const { return err_; }
    // Sends one command that prints and waits for its line.
    std::optional<std::string> query(const std::string& line, double seconds = 60);

    // SIGKILL now, then everything it had written is read.
    void kill();
    // Waits for the exit; the exit status, or 128 + signal.
    int wait();

private:
    // One poll over both pipes; false once both are closed.
    bool readSome(int timeoutMs);

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, errFd_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
    std::string err_;
    int status_ = -1;
};

// The balance a query line printed (`prefs MoneyBalance`), if it is one.
std::optional<int> balanceOf(const std::string& line);

}  // namespace reliability
