#pragma once
// File permissions as a player meets them: root ignores them, so permission tests run their body in a
// child process as an unprivileged user ("nobody" when the tests run as root, else the user itself).
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace testing_support {

struct UnprivilegedUser {
    uid_t uid;
    gid_t gid;
};

// The user to run as, or nothing when the tests run as root and there is no "nobody".
std::optional<UnprivilegedUser> FindUnprivilegedUser();

// Hands `path` and everything under it to `user`, as if that user had made them.
void GiveTo(const UnprivilegedUser& user, const std::filesystem::path& path);

// Runs `body` in a forked child as `user` and returns what it returned (by convention a description
// of what went wrong, empty when all was well), or what became of a child that did not finish;
// nothing when the child could not become that user (the test skips).
std::optional<std::string> RunAs(const UnprivilegedUser& user, const std::function<std::string()>& body);

}  // namespace testing_support
