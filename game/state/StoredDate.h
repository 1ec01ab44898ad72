#pragma once
// The stored date kept under "LastSavedDate1": a 64-bit binary date written as signed decimal text.
//   bits 0..61: ticks of 100 ns since 0001-01-01T00:00:00;
//   bits 62..63: the kind, bit 63 high: 0 unspecified, 1 UTC, 2 local.
// A local time is stored with the ticks of the same instant in UTC and bit 63 set, so a current local
// time's text is negative. Reading converts a local value back to local wall-clock ticks, and elapsed
// time is the plain difference of ticks, whatever the kinds: a value saved as local and checked against
// local "now" therefore counts wall-clock time, including any change of the zone's offset in between.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class DateKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

// A date as the binary form knows it. For a local date, `ticks` counts local wall-clock time.
struct DateValue {
    int64_t ticks = 0;
    DateKind kind = DateKind::Unspecified;
    bool operator==(const DateValue&) const = default;
};

class StoredDate {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    // 1970-01-01T00:00:00.
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    // 9999-12-31T23:59:59.9999999, the last representable tick.
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
    // What a reader gets while the key is absent: tick 1 of year 1, unspecified kind.
    static constexpr std::string_view kAbsentText = "1";

    // Offset of local time from UTC, in ticks, at a UTC instant (local = utc + offset).
    using UtcOffsetFn = std::function<int64_t(int64_t utcTicks)>;
    // The device's zone (the process's TZ setting).
    static int64_t SystemUtcOffset(int64_t utcTicks);

    // The current instant in UTC ticks, from the system clock.
    static int64_t NowUtcTicks();
    // The local date and time at a UTC instant.
    static DateValue LocalAt(int64_t utcTicks, const UtcOffsetFn& zone = SystemUtcOffset);

    // The binary form of a date. A local date's wall-clock ticks go back to UTC through the zone.
    static int64_t ToBinary(const DateValue& date, const UtcOffsetFn& zone = SystemUtcOffset);
    // The binary form of the local time at a UTC instant (what saving "now" stores).
    static int64_t LocalToBinary(int64_t utcTicks);
    // A date from its binary form; nullopt for values that name no representable date.
    static std::optional<DateValue> FromBinary(int64_t data, const UtcOffsetFn& zone = SystemUtcOffset);

    // Signed decimal text, as 64-bit integer formatting writes it.
    static std::string Format(int64_t data);
    // Strict: an optional sign and decimal digits, nothing else (no spaces), within 64 bits.
    static std::optional<int64_t> Parse(std::string_view text);

    // The text that saving the current local time stores.
    static std::string EncodeNow();
    // Seconds from the date stored as `text` to `now` (fractions kept; negative when the stored date lies
    // after `now`). nullopt when `text` is not a decimal integer or names no date.
    static std::optional<float> SecondsBetween(std::string_view text, const DateValue& now,
                                               const UtcOffsetFn& zone = SystemUtcOffset);
    // The same against the current local time.
    static std::optional<float> SecondsSince(std::string_view text);
};

}  // namespace game
