#include "game/state/StoredDate.h"

#include <charconv>
#include <chrono>
#include <ctime>

namespace game {
namespace {

constexpr uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr uint64_t kKindUtcBit = 0x4000'0000'0000'0000ull;
constexpr uint64_t kLocalBit = 0x8000'0000'0000'0000ull;
// One past the largest tick count the 62 bits hold; negative local ticks are stored just below it.
constexpr int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int64_t StoredDate::SystemUtcOffset(int64_t utcTicks) {
    const std::time_t t = static_cast<std::time_t>(FloorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond));
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    return static_cast<int64_t>(tm.tm_gmtoff) * kTicksPerSecond;
}

int64_t StoredDate::NowUtcTicks() {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return kUnixEpochTicks + sinceEpoch / 100;
}

DateValue StoredDate::LocalAt(int64_t utcTicks, const UtcOffsetFn& zone) {
    return {utcTicks + zone(utcTicks), DateKind::Local};
}

int64_t StoredDate::LocalToBinary(int64_t utcTicks) {
    int64_t stored = utcTicks;
    if (stored < 0) stored += kTicksCeiling;
    return static_cast<int64_t>(static_cast<uint64_t>(stored) | kLocalBit);
}

int64_t StoredDate::ToBinary(const DateValue& date, const UtcOffsetFn& zone) {
    switch (date.kind) {
        case DateKind::Local: {
            // The offset that applies to a wall-clock time: look it up at the instant that wall time
            // would be under the offset found there first.
            const int64_t offset = zone(date.ticks - zone(date.ticks));
            return LocalToBinary(date.ticks - offset);
        }
        case DateKind::Utc: return static_cast<int64_t>((static_cast<uint64_t>(date.ticks) & kTicksMask) | kKindUtcBit);
        case DateKind::Unspecified: break;
    }
    return static_cast<int64_t>(static_cast<uint64_t>(date.ticks) & kTicksMask);
}

std::optional<DateValue> StoredDate::FromBinary(int64_t data, const UtcOffsetFn& zone) {
    const auto bits = static_cast<uint64_t>(data);
    if (bits & kLocalBit) {
        // Bit 63 alone decides "local", so a value with both kind bits set reads as local too.
        auto ticks = static_cast<int64_t>(bits & kTicksMask);
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        // UTC ticks outside the calendar take the offset at its nearest end.
        int64_t offset;
        if (ticks < 0) {
            offset = zone(0);
        } else if (ticks > kMaxTicks) {
            offset = zone(kMaxTicks);
        } else {
            offset = zone(ticks);
        }
        ticks += offset;
        // A time just before year 1 wraps into its first day, so times of day still compare.
        if (ticks < 0) ticks += kTicksPerDay;
        if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
        return DateValue{ticks, DateKind::Local};
    }
    const auto ticks = static_cast<int64_t>(bits & kTicksMask);
    if (ticks > kMaxTicks) return std::nullopt;
    return DateValue{ticks, (bits & kKindUtcBit) ? DateKind::Utc : DateKind::Unspecified};
}

std::string StoredDate::Format(int64_t data) { return std::to_string(data); }

std::optional<int64_t> StoredDate::Parse(std::string_view text) {
    // from_chars takes a minus sign but no plus sign and stops at the first non-digit.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string StoredDate::EncodeNow() { return Format(LocalToBinary(NowUtcTicks())); }

std::optional<float> StoredDate::SecondsBetween(std::string_view text, const DateValue& now, const UtcOffsetFn& zone) {
    const auto data = Parse(text);
    if (!data) return std::nullopt;
    const auto stored = FromBinary(*data, zone);
    if (!stored) return std::nullopt;
    const int64_t elapsed = now.ticks - stored->ticks;
    return static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(kTicksPerSecond));
}

std::optional<float> StoredDate::SecondsSince(std::string_view text) {
    return SecondsBetween(text, LocalAt(NowUtcTicks()));
}

}  // namespace game
