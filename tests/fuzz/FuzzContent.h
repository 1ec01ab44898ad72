#pragma once
// One content file as the game reads it: parsed, then handed to `read`. A ContentError is the
// reader's refusal and is fine; anything else escaping, or a sanitizer report, is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/level/ContentReader.h"
#include "tests/fuzz/FuzzLog.h"

namespace fuzz {

template <class Read>
void ReadContent(const uint8_t* data, size_t size, const char* name, Read read) {
    QuietLog();
    try {
        const nlohmann::json json =
            game::ContentNode::Parse(std::string_view(reinterpret_cast<const char*>(data), size), name);
        read(json, name);
    } catch (const game::ContentError&) {
        // refused, as the game refuses such a file
    }
}

}  // namespace fuzz
