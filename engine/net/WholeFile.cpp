#include "engine/net/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine::net {

namespace {
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}
}  // namespace

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
    return std::none_of(name.begin(), name.end(),
                        [](unsigned char c) { return c == '/' || c == '\\' || c < ' ' || c == 0x7f; });
}

bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
    std::string temp = file.string() + ".partXXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return Fail(error, "cannot create " + temp + ": " + std::strerror(errno));
    const char* p = bytes.data();
    size_t left = bytes.size();
    int failure = 0;
    while (left > 0 && failure == 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) failure = n < 0 ? errno : EIO;
        else p += n, left -= size_t(n);
    }
    // The rename must not land before the bytes do, or a crash could leave an empty file behind it.
    if (failure == 0 && ::fsync(fd) != 0) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && ::chmod(temp.c_str(), 0644) != 0) failure = errno;
    if (failure == 0 && std::rename(temp.c_str(), file.c_str()) != 0) failure = errno;
    if (failure != 0) {
        ::unlink(temp.c_str());
        return Fail(error, "cannot write " + file.string() + ": " + std::strerror(failure));
    }
    return true;
}

}  // namespace engine::net
