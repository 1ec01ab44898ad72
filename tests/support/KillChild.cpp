#include "support/KillChild.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace testing_support {

KilledChild KillChildAfterAcks(int after, const std::function<void(int ack)>& work) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {.acked = -1};
    }
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        close(fds[0]);
        close(fds[1]);
        return {.acked = -1};
    }
    if (child == 0) {
        close(fds[0]);
        work(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    KilledChild result;
    int value = 0;
    while (result.acked < after && read(fds[0], &value, sizeof value) == sizeof value) result.acked = value;
    kill(child, SIGKILL);
    while (read(fds[0], &value, sizeof value) == sizeof value) result.acked = value;
    close(fds[0]);
    if (waitpid(child, &result.status, 0) != child) ADD_FAILURE() << "waitpid failed";
    return result;
}

}  // namespace testing_support
