#pragma once
// A child process killed mid-work, for tests that what it acknowledged survives the kill: the child
// runs `work` with the write end of a pipe, on which it writes a running count (an int) after each step
// it has finished, and it is killed with SIGKILL once it has acknowledged `after` steps.
#include <functional>

namespace testing_support {

struct KilledChild {
    int acked = 0;   // the last count read, acknowledgements still in the pipe at the kill included
    int status = 0;  // from waitpid: WIFSIGNALED with SIGKILL unless the child stopped by itself
};

// `work` never returns in the child (it ends with _exit); a return is taken as _exit(0). A failed
// fork or pipe fails the test and gives acked -1.
KilledChild KillChildAfterAcks(int after, const std::function<void(int ack)>& work);

}  // namespace testing_support
