// The termination handler in a forked child per case, so the handlers and the flag it raises
// never reach the test process.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>

#include "app/TerminationSignal.h"
#include "tests/support/ChildProcess.h"

namespace {

class TerminationSignal : public ::testing::TestWithParam<int> {};

TEST_P(TerminationSignal, FirstSignalOnlyRaisesTheFlagForTheFrameLoop) {
    const int sig = GetParam();
    int code = testing_support::exitOfChild([sig] {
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
    int code = testing_support::exitOfChild([sig] {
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
