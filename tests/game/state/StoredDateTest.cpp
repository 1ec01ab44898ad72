#include "game/state/StoredDate.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>

#include "support/ScopedEnv.h"

using game::DateKind;
using game::DateValue;
using game::StoredDate;

namespace {

constexpr int64_t kSecond = StoredDate::kTicksPerSecond;
constexpr int64_t kHour = 3600 * kSecond;
constexpr int64_t kDay = StoredDate::kTicksPerDay;
constexpr int64_t kLocalBit = INT64_MIN;  // bit 63
constexpr int64_t kUtcBit = int64_t{1} << 62;
// 2000-01-01T00:00:00Z.
constexpr int64_t kY2k = 630'822'816'000'000'000;

StoredDate::UtcOffsetFn FixedZone(int64_t offset) {
    return [offset](int64_t) { return offset; };
}

// A zone at UTC+1 that moves to UTC+2 at 2000-03-26T01:00Z (a spring-forward change of offset).
int64_t SummerZone(int64_t utcTicks) {
    constexpr int64_t change = kY2k + 85 * kDay + 1 * kHour;
    return utcTicks < change ? kHour : 2 * kHour;
}

// Days from 0001-01-01 to a date of the proleptic Gregorian calendar, counted independently of the
// code under test (a plain loop over years and months).
int64_t DaysTo(int year, int month, int day) {
    auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    static const int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int64_t days = 0;
    for (int y = 1; y < year; ++y) days += leap(y) ? 366 : 365;
    for (int m = 1; m < month; ++m) days += kMonthDays[m - 1] + ((m == 2 && leap(year)) ? 1 : 0);
    return days + day - 1;
}

// Sets the process's zone for one test and puts the old one back.
class ScopedTz {
public:
    explicit ScopedTz(const char* tz) : env_("TZ", tz) { tzset(); }

private:
    struct Reread {
        ~Reread() { tzset(); }
    } reread_;  // destroyed after env_: the C library then reads the zone put back
    testing_support::ScopedEnv env_;
};

}  // namespace

TEST(StoredDate, ReferenceInstantsMatchTheCalendar) {
    EXPECT_EQ(StoredDate::kUnixEpochTicks, 621'355'968'000'000'000);
    EXPECT_EQ(DaysTo(1970, 1, 1) * kDay, StoredDate::kUnixEpochTicks);
    EXPECT_EQ(DaysTo(2000, 1, 1) * kDay, kY2k);
    EXPECT_EQ(DaysTo(10000, 1, 1) * kDay - 1, StoredDate::kMaxTicks);
    // The system clock agrees with the epoch: now lies after 2020 and before 2200.
    const int64_t now = StoredDate::NowUtcTicks();
    EXPECT_GT(now, DaysTo(2020, 1, 1) * kDay);
    EXPECT_LT(now, DaysTo(2200, 1, 1) * kDay);
    EXPECT_NEAR(static_cast<double>(now - StoredDate::kUnixEpochTicks) / kSecond,
                static_cast<double>(std::time(nullptr)), 2.0);
}

struct BinaryCase {
    const char* name;
    int64_t data;
    std::optional<DateValue> expected;  // in the zone UTC+3
};
void PrintTo(const BinaryCase& c, std::ostream* os) { *os << c.name; }

class FromBinaryCases : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(FromBinaryCases, DecodesInAFixedZone) {
    const auto& c = GetParam();
    const auto decoded = StoredDate::FromBinary(c.data, FixedZone(3 * kHour));
    ASSERT_EQ(decoded.has_value(), c.expected.has_value());
    if (c.expected) {
        EXPECT_EQ(decoded->ticks, c.expected->ticks);
        EXPECT_EQ(decoded->kind, c.expected->kind);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FromBinaryCases,
    ::testing::Values(
        BinaryCase{"AbsentDefault", 1, DateValue{1, DateKind::Unspecified}},
        BinaryCase{"Zero", 0, DateValue{0, DateKind::Unspecified}},
        BinaryCase{"UnspecifiedY2k", kY2k, DateValue{kY2k, DateKind::Unspecified}},
        BinaryCase{"UtcY2k", kY2k | kUtcBit, DateValue{kY2k, DateKind::Utc}},
        // Local: UTC ticks in the value, local wall-clock ticks once read.
        BinaryCase{"LocalY2k", kY2k | kLocalBit, DateValue{kY2k + 3 * kHour, DateKind::Local}},
        // Bit 63 alone makes a value local, whatever bit 62 says.
        BinaryCase{"BothKindBits", kY2k | kLocalBit | kUtcBit, DateValue{kY2k + 3 * kHour, DateKind::Local}},
        BinaryCase{"MaxUnspecified", StoredDate::kMaxTicks, DateValue{StoredDate::kMaxTicks, DateKind::Unspecified}},
        BinaryCase{"PastMaxUnspecified", StoredDate::kMaxTicks + 1, std::nullopt},
        BinaryCase{"PastMaxUtc", (StoredDate::kMaxTicks + 1) | kUtcBit, std::nullopt},
        // Local within the last 3 hours of the calendar moves past its end.
        BinaryCase{"LocalPastMax", (StoredDate::kMaxTicks - kHour) | kLocalBit, std::nullopt},
        // -1: all tick bits set is the wrapped form of UTC tick -1, which lands in day 1 as a time of day.
        BinaryCase{"MinusOne", -1, DateValue{3 * kHour - 1, DateKind::Local}},
        // Local tick 0 in UTC becomes 03:00 on day 1.
        BinaryCase{"LocalZero", kLocalBit, DateValue{3 * kHour, DateKind::Local}}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(StoredDate, NegativeLocalTimesOfDayWrapIntoTheFirstDay) {
    // West of UTC, a local value near tick 0 would fall before year 1: it wraps by one day.
    const auto decoded = StoredDate::FromBinary(kLocalBit | (2 * kHour), FixedZone(-5 * kHour));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->ticks, kDay - 3 * kHour);
    EXPECT_EQ(decoded->kind, DateKind::Local);
}

TEST(StoredDate, LocalTimeIsStoredAsNegativeTextOfTheUtcInstant) {
    const int64_t instant = kY2k + 12 * kHour + 34 * kSecond + 5678;
    const int64_t data = StoredDate::LocalToBinary(instant);
    EXPECT_LT(data, 0);
    EXPECT_EQ(static_cast<uint64_t>(data) >> 62, 2u) << "kind 2: bit 63 set, bit 62 clear";
    EXPECT_EQ(data & ~kLocalBit, instant) << "the ticks are those of the instant in UTC";
    const std::string text = StoredDate::Format(data);
    EXPECT_EQ(text.front(), '-');
    EXPECT_EQ(text, std::to_string(instant - (int64_t{1} << 62) - (int64_t{1} << 62)));

    // The same instant from a local wall time goes back through the zone.
    const auto zone = FixedZone(-7 * kHour);
    EXPECT_EQ(StoredDate::ToBinary(StoredDate::LocalAt(instant, zone), zone), data);
    EXPECT_EQ(StoredDate::FromBinary(data, zone), StoredDate::LocalAt(instant, zone));
    EXPECT_EQ(StoredDate::ToBinary({kY2k, DateKind::Utc}), kY2k | kUtcBit);
    EXPECT_EQ(StoredDate::ToBinary({kY2k, DateKind::Unspecified}), kY2k);
}

TEST(StoredDate, RoundTripsAcrossAChangeOfOffset) {
    const StoredDate::UtcOffsetFn zone = SummerZone;
    for (int64_t hour = 80 * 24; hour < 90 * 24; hour += 5) {
        const int64_t instant = kY2k + hour * kHour + 17 * kSecond;
        const auto local = StoredDate::LocalAt(instant, zone);
        const int64_t data = StoredDate::ToBinary(local, zone);
        EXPECT_EQ(data, StoredDate::LocalToBinary(instant)) << "hour " << hour;
        EXPECT_EQ(StoredDate::FromBinary(data, zone), local) << "hour " << hour;
    }
}

struct ParseCase {
    const char* text;
    std::optional<int64_t> value;
};
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << "'" << c.text << "' reads ";
    if (c.value) *os << *c.value;
    else *os << "nothing";
}

class ParseCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCases, AcceptsOnlyDecimalIntegers) {
    EXPECT_EQ(StoredDate::Parse(GetParam().text), GetParam().value) << "'" << GetParam().text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCases,
    ::testing::Values(ParseCase{"1", 1}, ParseCase{"0", 0}, ParseCase{"-0", 0}, ParseCase{"+42", 42},
                      ParseCase{"007", 7}, ParseCase{"-8586444537117409022", -8586444537117409022},
                      ParseCase{"9223372036854775807", INT64_MAX}, ParseCase{"-9223372036854775808", INT64_MIN},
                      ParseCase{"9223372036854775808", std::nullopt}, ParseCase{"-9223372036854775809", std::nullopt},
                      ParseCase{"", std::nullopt}, ParseCase{"-", std::nullopt}, ParseCase{"+", std::nullopt},
                      ParseCase{"+-1", std::nullopt}, ParseCase{"--1", std::nullopt}, ParseCase{" 1", std::nullopt},
                      ParseCase{"1 ", std::nullopt}, ParseCase{"12abc", std::nullopt}, ParseCase{"abc", std::nullopt},
                      ParseCase{"1.5", std::nullopt}, ParseCase{"1e3", std::nullopt}, ParseCase{"0x10", std::nullopt},
                      ParseCase{"١٢", std::nullopt}));

TEST(StoredDate, FormatAndParseAreInverse) {
    for (int64_t v : {int64_t{1}, kY2k, kY2k | kUtcBit, StoredDate::LocalToBinary(kY2k), INT64_MIN, INT64_MAX}) {
        EXPECT_EQ(StoredDate::Parse(StoredDate::Format(v)), v);
    }
}

struct ElapsedCase {
    const char* name;
    std::string text;
    double seconds;  // from the stored date to local 2000-01-01T12:00Z in the zone UTC+3
};
void PrintTo(const ElapsedCase& c, std::ostream* os) { *os << c.name; }

class ElapsedCases : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(ElapsedCases, SecondsBetweenFollowTheTicks) {
    const auto zone = FixedZone(3 * kHour);
    const DateValue now = StoredDate::LocalAt(kY2k + 12 * kHour, zone);  // 15:00 local
    const auto elapsed = StoredDate::SecondsBetween(GetParam().text, now, zone);
    ASSERT_TRUE(elapsed);
    EXPECT_FLOAT_EQ(*elapsed, static_cast<float>(GetParam().seconds));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ElapsedCases,
    ::testing::Values(
        // Saved as local at 10:00Z, checked at 12:00Z: two hours.
        ElapsedCase{"LocalTwoHoursAgo", StoredDate::Format(StoredDate::LocalToBinary(kY2k + 10 * kHour)), 7200.0},
        ElapsedCase{"LocalWithFraction", StoredDate::Format(StoredDate::LocalToBinary(kY2k + 12 * kHour - 15'000'000)),
                    1.5},
        ElapsedCase{"LocalInTheFuture", StoredDate::Format(StoredDate::LocalToBinary(kY2k + 13 * kHour)), -3600.0},
        // Other kinds are wall-clock ticks as they stand: UTC 12:00 reads 3 hours behind local 15:00.
        ElapsedCase{"UtcKind", StoredDate::Format((kY2k + 12 * kHour) | kUtcBit), 3 * 3600.0},
        ElapsedCase{"UnspecifiedKind", StoredDate::Format(kY2k + 15 * kHour), 0.0},
        ElapsedCase{"AbsentDefault", "1", static_cast<double>(kY2k + 15 * kHour - 1) / kSecond}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(StoredDate, ElapsedCountsWallClockAcrossAChangeOfOffset) {
    // Saved at 2000-03-25T23:00Z (00:00 local, UTC+1), checked a day of real time later (01:00 local, UTC+2):
    // the local clock moved 25 hours.
    const StoredDate::UtcOffsetFn zone = SummerZone;
    const int64_t saved = kY2k + 84 * kDay + 23 * kHour;
    const auto elapsed = StoredDate::SecondsBetween(StoredDate::Format(StoredDate::LocalToBinary(saved)),
                                                    StoredDate::LocalAt(saved + 24 * kHour, zone), zone);
    ASSERT_TRUE(elapsed);
    EXPECT_FLOAT_EQ(*elapsed, 25 * 3600.0f);
}

TEST(StoredDate, MalformedOrUnrepresentableTextsFail) {
    const DateValue now{kY2k, DateKind::Local};
    for (const char* text : {"", "abc", "12abc", " 5", "1.0", "99999999999999999999", "-"}) {
        EXPECT_FALSE(StoredDate::SecondsBetween(text, now, FixedZone(0))) << "'" << text << "'";
    }
    EXPECT_FALSE(StoredDate::SecondsBetween(std::to_string(StoredDate::kMaxTicks + 1), now, FixedZone(0)));
}

TEST(StoredDate, CurrentLocalTimeInTheSystemZone) {
    ScopedTz tz("XST-3");  // UTC+3, no daylight saving, needs no zone files
    EXPECT_EQ(StoredDate::SystemUtcOffset(kY2k), 3 * kHour);
    EXPECT_EQ(StoredDate::SystemUtcOffset(0), 3 * kHour);

    const int64_t before = StoredDate::NowUtcTicks();
    const std::string text = StoredDate::EncodeNow();
    const int64_t after = StoredDate::NowUtcTicks();
    ASSERT_EQ(text.front(), '-');
    const auto data = StoredDate::Parse(text);
    ASSERT_TRUE(data);
    EXPECT_GE(*data & ~kLocalBit, before);
    EXPECT_LE(*data & ~kLocalBit, after);
    const auto read = StoredDate::FromBinary(*data);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->kind, DateKind::Local);
    EXPECT_EQ(read->ticks, (*data & ~kLocalBit) + 3 * kHour);

    const auto sinceNow = StoredDate::SecondsSince(text);
    ASSERT_TRUE(sinceNow);
    EXPECT_GE(*sinceNow, 0.0f);
    EXPECT_LT(*sinceNow, 60.0f);
    EXPECT_FALSE(StoredDate::SecondsSince("not a date"));
}

TEST(StoredDate, AbsentDateCountsFromYearOne) {
    const auto elapsed = StoredDate::SecondsSince(StoredDate::kAbsentText);
    ASSERT_TRUE(elapsed);
    EXPECT_GT(*elapsed, 6e10f);
    // About 2000 years of seconds: between 1.9 and 2.2 thousand years.
    EXPECT_GT(*elapsed, 1900 * 365.2425 * 86400);
    EXPECT_LT(*elapsed, 2200 * 365.2425 * 86400);
}
