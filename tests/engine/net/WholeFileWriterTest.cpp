// The writer's worker: writes in the order asked, a waiting write of a file replaced by a later one,
// each told how it went, and Wait returning only once all are done. A gate holds the worker on a
// first write so the others are known to wait behind it.
#include "engine/net/WholeFileWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::net::WholeFileWriter;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WholeFileWriterTest, WritesInOrderAndALaterWriteReplacesAWaitingOne) {
    testing_support::TempDir dir;
    WholeFileWriter writer;
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    std::mutex mutex;
    std::vector<std::string> made;  // whose bytes were made, in order
    const auto bytes = [&](const std::string& text) {
        return [&, text] {
            std::lock_guard lock(mutex);
            made.push_back(text);
            return text;
        };
    };
    writer.Write(dir.Path() / "gate", [&] {
        open.wait();
        return std::string("gate");
    });
    writer.Write(dir.Path() / "a", bytes("a1"));
    writer.Write(dir.Path() / "b", bytes("b1"));
    writer.Write(dir.Path() / "a", bytes("a2"));
    std::vector<std::string> told;
    writer.Write(dir.Path() / "missing" / "c", bytes("c1"), [&](bool written, const std::string& why) {
        std::lock_guard lock(mutex);
        told.push_back(written ? "written" : "failed: " + why);
    });
    gate.set_value();
    writer.Wait();

    EXPECT_EQ(made, (std::vector<std::string>{"a2", "b1", "c1"})) << "a1 never made: a2 took its place";
    EXPECT_EQ(Read(dir.Path() / "a"), "a2");
    EXPECT_EQ(Read(dir.Path() / "b"), "b1");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("failed: cannot create"), std::string::npos) << told[0];
    EXPECT_EQ(writer.Finished(), 4u);
}

}  // namespace
