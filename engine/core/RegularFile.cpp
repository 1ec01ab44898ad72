#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

const char* KindName(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

}  // namespace

int OpenRegularFile(const std::filesystem::path& file, int flags, std::string* why, int mode) {
    // O_NONBLOCK: opening a FIFO for reading with no writer (or for writing with no reader) would wait.
    int fd;
    do {
        fd = ::open(file.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A FIFO opened for writing with no reader fails at once with ENXIO: still "not a file".
        Fail(why, errno == ENXIO ? std::string("a pipe or device, not a regular file") : std::strerror(errno));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno;
        Fail(why,
             S_ISREG(st.st_mode) ? std::strerror(error) : std::string(KindName(st.st_mode)) + ", not a regular file");
        ::close(fd);
        return -1;
    }
    // Reads and writes of a regular file never block anyway; clear the flag so no call sees EAGAIN.
    const int fileFlags = ::fcntl(fd, F_GETFL);
    if (fileFlags >= 0) ::fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK);
    return fd;
}

bool ReadRegularFile(const std::filesystem::path& file, std::string& bytes, std::string* why, std::size_t maxBytes) {
    const int fd = OpenRegularFile(file, O_RDONLY, why);
    if (fd < 0) return false;
    bytes.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return Fail(why, std::strerror(error));
        }
        if (n == 0) break;
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            return Fail(why, "larger than " + std::to_string(maxBytes) + " bytes");
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

bool AbsentOrRegular(const std::filesystem::path& file, std::string* why) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return errno == ENOENT ? true : Fail(why, std::strerror(errno));
    if (S_ISREG(st.st_mode)) return true;
    return Fail(why, std::string(KindName(st.st_mode)) + ", not a regular file");
}

}  // namespace engine
