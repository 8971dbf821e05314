// The termination handler in a forked child per case, so the handlers and the flag it raises
// never reach the test process.
#include "app/TerminationSignal.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>

namespace {

// Runs `body` in a forked child, which must end itself with std::_Exit. Returns its exit code,
// or 128 + signal if a signal ended it.
int exitOfChild(const std::function<void()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        body();
        std::_Exit(125);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class TerminationSignal : public ::testing::TestWithParam<int> {};

TEST_P(TerminationSignal, FirstSignalOnlyRaisesTheFlagForTheFrameLoop) {
    const int sig = GetParam();
    int code = exitOfChild([sig] {
        app::installTerminationHandler();
        if (app::terminationRequested() || app::terminationSignal() != 0) std::_Exit(1);
        std::raise(sig);
        // Still running: the loop sees the flag at its next frame and commits on the way out.
        if (!app::terminationRequested()) std::_Exit(2);
        std::_Exit(app::terminationSignal() == sig ? 0 : 3);
    });
    EXPECT_EQ(code, 0);
}

TEST_P(TerminationSignal, SecondSignalEndsTheProcessAtOnce) {
    const int sig = GetParam();
    int code = exitOfChild([sig] {
        app::installTerminationHandler();
        std::raise(sig);
        // A loop that never gets to the flag: the sender asks again.
        std::raise(sig);
        std::_Exit(0);
    });
    EXPECT_EQ(code, 128 + sig);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return p.param == SIGTERM ? "SIGTERM" : "SIGINT";
                         });

}  // namespace
