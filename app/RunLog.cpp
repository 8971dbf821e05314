/*
 * Keeps a log of each run by sending standard error both to where it went before and to a file.
 * start() shifts the older logs, opens a new one and puts a pipe in place of standard error; a
 * thread then copies what arrives to both places. stop() undoes this in an order that lets the
 * thread drain the pipe before the file and descriptors it uses are closed.
 */
#include "app/RunLog.h"
#include "engine/core/UserFolders.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace app {

namespace fs = std::filesystem;

std::string RunLog::folder() {
    const fs::path dir = engine::userFolder(engine::UserFolder::State);
    std::error_code ec;
    // A failure is not reported here; start() notices it when the log cannot be opened.
    fs::create_directories(dir, ec);
    return dir.string();
}

void RunLog::start(const std::string& commandLine) {
    if (file_) return;
    const fs::path dir = folder();
    auto name = [&](int i) {
        return (dir / (i == 0 ? "drivetown.log" : "drivetown." + std::to_string(i) + ".log")).string();
    };
    std::error_code ec;
    // Runs from the oldest name down, so each file moves before its name is needed. If three were
    // kept, 1 would replace 2 and then 0 would become 1. Logs that do not exist yet make a rename
    // fail, which is ignored.
    for (int i = kRunsKept - 1; i > 0; --i) fs::rename(name(i - 1), name(i), ec);
    path_ = name(0);
    file_ = std::fopen(path_.c_str(), "w");
    if (!file_) {
        std::fprintf(stderr, "drivetown: cannot write the log %s: %s\n", path_.c_str(), std::strerror(errno));
        return;
    }
    std::time_t t = std::time(nullptr);
    char stamp[40] = "";
    if (std::tm* local = std::localtime(&t)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", local);
    std::fprintf(file_, "drivetown started %s: %s\n", stamp, commandLine.c_str());
    std::fflush(file_);

    int fds[2];
    if (pipe(fds) != 0) return;  // the log keeps its first line only
    std::fflush(stderr);
    // The old target has to be duplicated before dup2 replaces it, or neither the copier nor
    // stop() could reach it.
    savedStderr_ = dup(STDERR_FILENO);
    dup2(fds[1], STDERR_FILENO);
    // Standard error is now this process's only write end. A second one left open would keep
    // read() from seeing the end, and stop() would wait forever.
    close(fds[1]);
    pipeRead_ = fds[0];
    copier_ = std::thread([this] {
        char buf[4096];
        for (;;) {
            ssize_t n = read(pipeRead_, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            (void)!write(savedStderr_, buf, size_t(n));
            std::fwrite(buf, 1, size_t(n), file_);
            std::fflush(file_);
        }
    });
}

void RunLog::stop() {
    if (copier_.joinable()) {
        // Text still buffered must enter the pipe before the switch back, or it would miss the
        // log.
        std::fflush(stderr);
        // Standard error back on the terminal closes the pipe's last writer: the copier ends.
        dup2(savedStderr_, STDERR_FILENO);
        copier_.join();
        close(pipeRead_);
        close(savedStderr_);
        pipeRead_ = savedStderr_ = -1;
    }
    // Separate from the copier's block because the file is open without a thread when the pipe
    // could not be made.
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

}  // namespace app
