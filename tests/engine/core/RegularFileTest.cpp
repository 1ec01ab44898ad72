// Data files are opened without waiting: anything but a regular file in a data file's place is
// refused at once, whatever the open asks for.
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

TEST(RegularFile, OnlyARegularFileOpensAndNothingWaits) {
    TempDir dir;
    const auto path = [&](const char* name) { return dir.Path() / name; };
    std::ofstream(path("file")) << "bytes";
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0644), 0);
    std::filesystem::create_directory(path("folder"));
    std::filesystem::create_symlink(path("file"), path("link"));
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path("socket").c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    struct Case {
        std::filesystem::path file;
        int flags;
        bool opens;
        const char* why;
    };
    const Case cases[] = {
        {path("file"), O_RDONLY, true, ""},
        {path("link"), O_RDONLY, true, ""},
        {path("new"), O_WRONLY | O_CREAT | O_APPEND, true, ""},
        {path("fifo"), O_RDONLY, false, "pipe"},
        {path("fifo"), O_WRONLY | O_APPEND | O_CREAT, false, "pipe"},  // no reader: would wait
        {path("fifo"), O_RDWR | O_CREAT, false, "pipe"},
        {path("folder"), O_RDONLY, false, "folder"},
        {path("socket"), O_RDONLY, false, ""},  // a socket cannot even be opened
        {"/dev/null", O_RDONLY, false, "device"},
        {"/dev/zero", O_RDONLY, false, "device"},
        {path("absent"), O_RDONLY, false, "No such file"},
    };
    for (const Case& c : cases) {
        std::string why;
        const int fd = engine::OpenRegularFile(c.file, c.flags, &why);
        EXPECT_EQ(fd >= 0, c.opens) << c.file << " " << why;
        if (fd >= 0) {
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "handed over blocking";
            EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
            ::close(fd);
        } else {
            EXPECT_NE(why.find(c.why), std::string::npos) << c.file << ": " << why;
        }
    }
    ::close(sock);
}

TEST(RegularFile, ReadsAWholeFileWithinItsLimit) {
    TempDir dir;
    std::ofstream(dir.Path() / "doc") << std::string(40000, 'x');
    std::string bytes, why;
    ASSERT_TRUE(engine::ReadRegularFile(dir.Path() / "doc", bytes, &why)) << why;
    EXPECT_EQ(bytes, std::string(40000, 'x'));
    EXPECT_FALSE(engine::ReadRegularFile(dir.Path() / "doc", bytes, &why, 39999));
    EXPECT_NE(why.find("larger than"), std::string::npos);
    ASSERT_EQ(mkfifo((dir.Path() / "fifo").c_str(), 0644), 0);
    EXPECT_FALSE(engine::ReadRegularFile(dir.Path() / "fifo", bytes, &why));
    EXPECT_TRUE(engine::AbsentOrRegular(dir.Path() / "doc"));
    EXPECT_TRUE(engine::AbsentOrRegular(dir.Path() / "none"));
    EXPECT_FALSE(engine::AbsentOrRegular(dir.Path() / "fifo", &why));
    EXPECT_NE(why.find("pipe"), std::string::npos);
}

}  // namespace
