#include "engine/store/internal/WalJournal.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/RegularFile.h"

namespace engine::store {
namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kFrameHeaderSize = 24;
constexpr uint32_t kMagicLittleEndian = 0x377f0682;  // checksums over little-endian words
constexpr uint32_t kMagicBigEndian = 0x377f0683;
constexpr uint32_t kVersion = 3007000;

uint32_t BigEndian32(const unsigned char* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// SQLite's checksum: pairs of 32-bit words, continuing from the previous frame's sums.
struct Checksum {
    uint32_t s0 = 0, s1 = 0;
    bool operator==(const Checksum&) const = default;
};

Checksum Sum(const unsigned char* data, size_t size, bool bigEndian, Checksum sum) {
    auto word = [bigEndian](const unsigned char* p) {
        if (bigEndian) return BigEndian32(p);
        return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[0]};
    };
    for (size_t i = 0; i + 8 <= size; i += 8) {
        sum.s0 += word(data + i) + sum.s1;
        sum.s1 += word(data + i + 4) + sum.s0;
    }
    return sum;
}

}  // namespace

WalJournal WalJournal::Read(const std::filesystem::path& file) {
    WalJournal journal;
    std::string text;
    // Absent, or not a regular file (which the store refuses before it gets here).
    if (!ReadRegularFile(file, text, nullptr, std::numeric_limits<size_t>::max())) return journal;
    const std::vector<unsigned char> bytes(text.begin(), text.end());
    if (bytes.empty()) return journal;

    auto damagedHeader = [&journal](std::string why) {
        journal.headerIntact_ = false;
        journal.problem_ = std::move(why);
        return journal;
    };
    if (bytes.size() < kHeaderSize) return damagedHeader("shorter than a journal header");
    const unsigned char* header = bytes.data();
    const uint32_t magic = BigEndian32(header);
    if (magic != kMagicLittleEndian && magic != kMagicBigEndian) return damagedHeader("not a journal header");
    const bool bigEndian = magic == kMagicBigEndian;
    const uint32_t pageSize = BigEndian32(header + 8);
    if (BigEndian32(header + 4) != kVersion || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)))
        return damagedHeader("the header holds an unknown version or page size");
    Checksum sum = Sum(header, 24, bigEndian, {});
    if (sum != Checksum{BigEndian32(header + 24), BigEndian32(header + 28)})
        return damagedHeader("the header fails its checksum");

    // Frames are replayed up to the first broken one; commits after it are lost. A commit frame
    // carries the store's size in pages, other frames zero.
    const size_t frameSize = kFrameHeaderSize + pageSize;
    const size_t frames = (bytes.size() - kHeaderSize) / frameSize;
    size_t broken = frames;
    bool brokenCommit = false;
    for (size_t i = 0; i < frames; ++i) {
        const unsigned char* frame = bytes.data() + kHeaderSize + i * frameSize;
        const bool current = std::equal(frame + 8, frame + 16, header + 16);  // this journal's salts
        const bool isCommit = BigEndian32(frame + 4) != 0;
        if (i < broken) {
            const Checksum next = Sum(frame + kFrameHeaderSize, pageSize, bigEndian, Sum(frame, 8, bigEndian, sum));
            const Checksum stored{BigEndian32(frame + 16), BigEndian32(frame + 20)};
            if (current && BigEndian32(frame) != 0 && next == stored) {
                sum = next;
                if (isCommit) ++journal.readableCommits_;
                continue;
            }
            broken = i;
            // A run killed between the two writes of a frame that reuses the journal's space leaves
            // a current header over an older page: that commit was never acknowledged. So the broken
            // frame counts as a lost commit only when commits follow it.
            brokenCommit = current && isCommit;
            continue;
        }
        if (current && isCommit) ++journal.lostCommits_;
    }
    if (journal.lostCommits_ > 0) {
        if (brokenCommit) ++journal.lostCommits_;
        journal.problem_ =
            "frame " + std::to_string(broken + 1) + " of " + std::to_string(frames) + " fails its checksum";
    }
    return journal;
}

}  // namespace engine::store
