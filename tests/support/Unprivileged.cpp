/*
 * Forks a child that gives up root, runs a test body there and carries the body's string back to
 * the parent through a pipe. The user is looked up first, files are handed over while the process
 * is still root, and only then does the body run. Nothing but the text and the exit status comes
 * back: what the body changes in memory stays in the child.
 */
#include "support/Unprivileged.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>

namespace testing_support {
namespace {
// Exit status that RunAs turns into nullopt, so a body must not exit with it for reasons of its
// own.
constexpr int kCannotSwitch = 77;
}  // namespace

std::optional<UnprivilegedUser> FindUnprivilegedUser() {
    if (geteuid() != 0) return UnprivilegedUser{geteuid(), getegid()};
    const passwd* nobody = getpwnam("nobody");
    // An entry with uid 0 counts as missing, since switching to it would leave the child as root.
    if (!nobody || nobody->pw_uid == 0) return std::nullopt;
    return UnprivilegedUser{nobody->pw_uid, nobody->pw_gid};
}

void GiveTo(const UnprivilegedUser& user, const std::filesystem::path& path) {
    if (geteuid() != 0) return;
    std::error_code ec;
    if (lchown(path.c_str(), user.uid, user.gid) != 0) return;
    if (!std::filesystem::is_directory(path, ec)) return;
    for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (lchown(it->path().c_str(), user.uid, user.gid) != 0) return;
    }
}

std::optional<std::string> RunAs(const UnprivilegedUser& user, const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe to the child process";
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return "no child process";
    }
    if (child == 0) {
        close(fds[0]);
        const bool root = geteuid() == 0;
        // The uid goes last: once root is given up, setgroups and setgid would be refused.
        if (root && (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0))
            _exit(kCannotSwitch);
        const std::string result = body();
        size_t done = 0;
        while (done < result.size()) {
            const ssize_t n = write(fds[1], result.data() + done, result.size() - done);
            if (n <= 0) _exit(1);
            done += static_cast<size_t>(n);
        }
        _exit(0);
    }
    // With this end left open, read would never meet end of file. Reading also has to come before
    // waitpid, because a child whose result overfills the pipe blocks in write until it is
    // drained.
    close(fds[1]);
    std::string result;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) result.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child) return "lost the child process";
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotSwitch) return std::nullopt;
    if (WIFSIGNALED(status)) return "the child process died of signal " + std::to_string(WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child process exited " + std::to_string(WEXITSTATUS(status));
    return result;
}

}  // namespace testing_support
