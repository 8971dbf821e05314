/*
 * Starts the game with fork and exec, joined to the test by three pipes, and collects what it
 * prints. Commands go out through in_; everything coming back passes through readSome, which
 * splits standard output into lines_ and gathers standard error in err_. Waiting for a line,
 * pumping and the final wait are loops around it with their own deadlines. Once the child is
 * reaped status_ is no longer negative, and from then on kill and wait leave the process alone.
 */
#include "tests/reliability/ChildGame.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>

#include <nlohmann/json.hpp>

namespace reliability {

namespace {

// A steady clock keeps the deadlines right when the system time is changed.
double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

}  // namespace

ChildGame::ChildGame(const Setup& setup) {
    int in[2], out[2], err[2];
    // Close-on-exec keeps the game from inheriting the test's pipe ends; holding the write end of
    // its own input, it would never see that input end. The dup2 copies below do not carry the
    // flag and survive the exec.
    if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        if (setup.fileSizeLimit >= 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            // Only the soft limit is lowered, so it can be raised again while the game runs. The
            // limit and the ignored signal both outlast the exec.
            rlimit limit{static_cast<rlim_t>(setup.fileSizeLimit), RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::string script = setup.script.empty() ? "-" : setup.script;
        execl(DRIVETOWN_EXE, DRIVETOWN_EXE, "--headless", "--script", script.c_str(), "--settings",
              ":memory:", "--prefs", setup.prefs.c_str(), "--scene-file", RELIABILITY_DATA "/wallet.json",
              static_cast<char*>(nullptr));
        // Reached only when the exec fails; _exit skips the exit handlers and buffers copied from
        // the test, and wait() then returns 127.
        _exit(127);
    }
    // The parent must drop the child's ends, or reading would never come to an end after the game
    // exits.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_ = in[1];
    out_ = out[0];
    errFd_ = err[0];
    // A game that has ended must not end the test through a broken pipe.
    std::signal(SIGPIPE, SIG_IGN);
}

ChildGame::~ChildGame() {
    if (status_ < 0 && pid_ > 0) kill();
    for (int fd : {in_, out_, errFd_})
        if (fd >= 0) close(fd);
}

void ChildGame::send(const std::string& lines) {
    size_t done = 0;
    while (in_ >= 0 && done < lines.size()) {
        ssize_t n = write(in_, lines.data() + done, lines.size() - done);
        // A game that has gone makes the write fail, and the remaining text is dropped without an
        // error.
        if (n <= 0) {
            if (errno == EINTR) continue;
            return;
        }
        done += static_cast<size_t>(n);
    }
}

void ChildGame::closeInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
}

// True means a pipe is still open, not that something was read: a timeout returns true as well, so
// callers check their own deadline. A closed pipe is kept as -1, which poll skips.
bool ChildGame::readSome(int timeoutMs) {
    pollfd fds[2] = {{out_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (out_ < 0 && errFd_ < 0) return false;
    if (poll(fds, 2, timeoutMs) <= 0) return true;
    char buf[65536];
    for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        ssize_t n = read(fds[i].fd, buf, sizeof buf);
        if (n <= 0) {
            close(fds[i].fd);
            (i == 0 ? out_ : errFd_) = -1;
            continue;
        }
        if (i == 1) {
            err_.append(buf, static_cast<size_t>(n));
            continue;
        }
        // A read can end in mid-line: "ab\ncd" adds "ab" to lines_ and keeps "cd" until its
        // newline comes.
        partial_.append(buf, static_cast<size_t>(n));
        size_t nl;
        while ((nl = partial_.find('\n')) != std::string::npos) {
            lines_.push_back(partial_.substr(0, nl));
            partial_.erase(0, nl + 1);
        }
    }
    return out_ >= 0 || errFd_ >= 0;
}

bool ChildGame::waitForLine(double seconds) {
    // Only lines arriving during this call count, not those collected before it.
    size_t had = lines_.size();
    double end = now() + seconds;
    while (lines_.size() == had && now() < end)
        if (!readSome(static_cast<int>((end - now()) * 1000) + 1)) break;
    return lines_.size() > had;
}

void ChildGame::pump(double seconds) {
    double end = now() + seconds;
    while (now() < end)
        if (!readSome(static_cast<int>((end - now()) * 1000) + 1)) break;
}

// The newest line is taken as the answer, so earlier output should have been read before asking.
std::optional<std::string> ChildGame::query(const std::string& line, double seconds) {
    send(line + "\n");
    if (!waitForLine(seconds)) return std::nullopt;
    return lines_.back();
}

void ChildGame::kill() {
    // A reaped pid may belong to another process by now, so it must not be signalled.
    if (status_ >= 0) return;
    ::kill(pid_, SIGKILL);
    wait();
}

int ChildGame::wait() {
    if (status_ >= 0) return status_;
    // Read to the end first, so a game blocked on a full pipe can finish; one that does not
    // end within a minute is killed.
    double end = now() + 60;
    // Waking at least once a second lets the deadline be checked even when the game prints
    // nothing.
    while (readSome(1000))
        if (now() > end) ::kill(pid_, SIGKILL);
    int st = 0;
    while (waitpid(pid_, &st, 0) < 0 && errno == EINTR) {}
    // A game ended by SIGKILL (9) gives 137.
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return status_;
}

std::optional<int> balanceOf(const std::string& line) {
    auto j = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    // A missing "value" reads as null here, which is not an integer, so the result is empty.
    if (!j.is_object() || j.value("key", "") != "MoneyBalance" || !j["value"].is_number_integer()) return std::nullopt;
    return j["value"].get<int>();
}

}  // namespace reliability
