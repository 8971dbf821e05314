// Runs a piece of a test in a forked child, for behaviour that ends the process (signals,
// exits) and must not end the test program.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace testing_support {

// Runs `body` in a forked child, which must end itself with std::_Exit. Returns its exit code,
// or 128 + signal if a signal ended it.
inline int exitOfChild(const std::function<void()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        body();
        std::_Exit(125);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace testing_support
