// The phone's first start: the content and fonts listed in the package's index are copied into the
// app's storage once, and again only when the index changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AssetUnpack.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class AssetUnpack : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    fs::path assets = dir.Path() / "assets", storage = dir.Path() / "files";
    void SetUp() override {
        Write(assets / "content/levels.json", "{\"levels\": []}");
        Write(assets / "content/levels/level01.json", "{}");
        Write(assets / "fonts/DejaVuSans.ttf", std::string("\0\1\2font", 7));
        Write(assets / "assets.txt", "content/levels.json\ncontent/levels/level01.json\r\nfonts/DejaVuSans.ttf\n\n");
    }
};

TEST_F(AssetUnpack, CopiesEveryListedFileOnceAndAgainWhenTheIndexChanges) {
    ASSERT_TRUE(app::UnpackAssets(assets.string(), "assets.txt", storage));
    EXPECT_EQ(Read(storage / "content/levels.json"), "{\"levels\": []}");
    EXPECT_EQ(Read(storage / "content/levels/level01.json"), "{}");
    EXPECT_EQ(Read(storage / "fonts/DejaVuSans.ttf"), std::string("\0\1\2font", 7)) << "bytes, not text";

    // The same index: nothing is copied again (a file changed since stays as it is).
    Write(storage / "content/levels.json", "kept");
    ASSERT_TRUE(app::UnpackAssets(assets.string(), "assets.txt", storage));
    EXPECT_EQ(Read(storage / "content/levels.json"), "kept");

    // An update of the app brings a new index: everything again.
    Write(assets / "assets.txt", "content/levels.json\nfonts/DejaVuSans.ttf\n");
    ASSERT_TRUE(app::UnpackAssets(assets.string(), "assets.txt", storage));
    EXPECT_EQ(Read(storage / "content/levels.json"), "{\"levels\": []}");
}

TEST_F(AssetUnpack, AMissingFileOrAPathOutOfTheFolderFailsAndIsTriedAgainNextStart) {
    struct Case {
        const char* name;
        const char* index;
    };
    for (const Case c : {Case{"missing file", "content/levels.json\ncontent/none.json\n"},
                         Case{"path upwards", "../outside.txt\n"}, Case{"absolute path", "/etc/hostname\n"}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(storage);
        Write(assets / "assets.txt", c.index);
        EXPECT_FALSE(app::UnpackAssets(assets.string(), "assets.txt", storage));
        EXPECT_FALSE(fs::exists(storage / "assets.txt")) << "no finished copy is recorded";
        EXPECT_FALSE(fs::exists(dir.Path() / "outside.txt"));
    }
    EXPECT_FALSE(app::UnpackAssets(assets.string(), "no-index.txt", storage));
}

}  // namespace
