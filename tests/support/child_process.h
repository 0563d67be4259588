// Running a piece of a test in a child process: an open that should return at once but blocks for ever
// then fails the test instead of hanging it, and a test can take another user's rights without
// changing its own.
#pragma once
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

// What RunInChild gives when the child did not end by itself: it was killed by its alarm (it hung),
// crashed, or could not be started.
constexpr int kChildDidNotFinish = -1;

// Runs `body` (returning an exit code of 0 to 255) in a forked child that is killed after `seconds`;
// the child's exit code, or kChildDidNotFinish. The child ends with _exit, so nothing of the test
// runner's own clean-up runs twice.
template <typename Body> int RunInChild(unsigned seconds, Body&& body) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return kChildDidNotFinish;
    if (child == 0) {
        ::alarm(seconds);
        ::_exit(body());
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return kChildDidNotFinish;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : kChildDidNotFinish;
}
