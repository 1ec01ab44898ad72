// Key names: every key has one that reads back to it, and unknown names read as no key.
#include "engine/core/KeyNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using engine::Key;

TEST(KeyNames, EveryKeyHasAUniqueNameThatReadsBack) {
    std::set<std::string> seen;
    // Walks the integers from 1 up to, but not including, Count, so a gap in the enum's values
    // would show up as a key without a name.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        const auto k = static_cast<Key>(i);
        const std::string name(engine::KeyName(k));
        SCOPED_TRACE(i);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(seen.insert(name).second) << name << " twice";
        EXPECT_EQ(engine::KeyFromName(name), k);
    }
}

TEST(KeyNames, NamesAreExactAndTheRestIsNoKey) {
    struct Case {
        const char* name;
        Key key;
    };
    // Matching respects case and does not trim: "W" is a key, while "w" and "Space " are not.
    for (const Case c : {Case{"W", Key::W}, Case{"Up", Key::Up}, Case{"Space", Key::Space}, Case{"F5", Key::F5},
                         Case{"0", Key::Num0}, Case{"w", Key::Unknown}, Case{"UP", Key::Unknown},
                         Case{"", Key::Unknown}, Case{"Space ", Key::Unknown}, Case{"F13", Key::Unknown}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::KeyFromName(c.name), c.key);
    }
    // Values without a name give an empty one, which reads back as Unknown, even for Count.
    EXPECT_EQ(engine::KeyName(Key::Unknown), "");
    EXPECT_EQ(engine::KeyName(Key::Count), "");
}

}  // namespace
