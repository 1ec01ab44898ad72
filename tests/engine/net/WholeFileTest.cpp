/*
 * Checks that a file is replaced as a whole or left as it was, and which strings count as plain
 * file names. The write tests work in a temporary directory and count its entries, so a leftover
 * temporary file would be noticed. Contents are read back with a plain stream, independently of
 * the code under test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/net/WholeFile.h"
#include "support/TempDir.h"

namespace {

using engine::net::IsPlainFileName;
using engine::net::WriteWholeFile;
namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    // Binary mode keeps "\r\n" from being translated on platforms that do so.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t FileCount(const fs::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

TEST(WholeFileTest, WritesAndReplacesExactly) {
    testing_support::TempDir dir;
    const fs::path file = dir.Path() / "AdsetupXML.xml";
    const std::string first = "<a>\xC3\xA9</a>\r\n";
    ASSERT_TRUE(WriteWholeFile(file, first));
    EXPECT_EQ(Read(file), first);
    const std::string second(300000, 'x');
    ASSERT_TRUE(WriteWholeFile(file, second));
    EXPECT_EQ(Read(file), second);
    EXPECT_EQ(FileCount(dir.Path()), 1u) << "no temporary file is left behind";
}

TEST(WholeFileTest, FailureKeepsTheOldFile) {
    testing_support::TempDir dir;
    const fs::path file = dir.Path() / "cache.xml";
    ASSERT_TRUE(WriteWholeFile(file, "old"));
    std::string error;
    // The parent folder does not exist, and the write reports that instead of creating it.
    EXPECT_FALSE(WriteWholeFile(dir.Path() / "missing" / "cache.xml", "new", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    // A folder in the file's place cannot be replaced: the write fails and leaves no temporary file.
    fs::create_directory(dir.Path() / "taken");
    EXPECT_FALSE(WriteWholeFile(dir.Path() / "taken", "new", &error));
    EXPECT_TRUE(fs::is_directory(dir.Path() / "taken"));
    EXPECT_EQ(Read(file), "old");
    // The two entries are cache.xml and the folder taken.
    EXPECT_EQ(FileCount(dir.Path()), 2u);
}

TEST(WholeFileTest, PlainFileNames) {
    struct Case {
        const char* name;
        bool plain;
    };
    // Spaces are allowed. Refused are the empty name, the dot names, a name with a newline, and
    // both kinds of slash, which could lead out of the folder.
    for (const Case& c : {Case{"AdsetupXML.xml", true}, Case{"a b.xml", true}, Case{"", false}, Case{".", false},
                          Case{"..", false}, Case{"../prefs.db", false}, Case{"/etc/passwd", false},
                          Case{"dir/file.xml", false}, Case{"dir\\file.xml", false}, Case{"a\nb", false}})
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
}

}  // namespace
