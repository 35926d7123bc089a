/*
 * Converts between calendar parts, Unix seconds, the system clock, round-trip text and one count
 * of 100 ns ticks, and does the arithmetic on that count. Text is split by readDigits and handed
 * to fromParts, so parsed and numeric input meet the same range checks; formatting divides the
 * count back into parts. Computed tick counts that do not come from fromParts go through
 * clampTicks before they are stored, which keeps them in 0..maxTicks. Sums and products saturate
 * before that clamp, so an overflow lands on the correct end of the calendar instead of wrapping
 * to the other one.
 */
#include "engine/text/date_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace engine {

namespace {

constexpr long long longMax = std::numeric_limits<long long>::max();
constexpr long long longMin = std::numeric_limits<long long>::min();

// The last tick of 9999-12-31 and the tick of 1970-01-01T00:00:00.
constexpr long long maxTicks = 3'155'378'975'999'999'999LL;
constexpr long long unixEpochTicks = 621'355'968'000'000'000LL;

// Addends of opposite sign cannot overflow, so on overflow both have the same sign and that of b
// alone tells which limit was passed.
long long saturatingAdd(long long a, long long b) {
    long long sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? longMax : longMin;
    return sum;
}

// A product that overflows has no zero factor, so comparing the two signs is enough to pick the
// limit.
long long saturatingMultiply(long long a, long long b) {
    long long product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return (a < 0) != (b < 0) ? longMin : longMax;
    return product;
}

long long clampTicks(long long ticks) { return std::clamp(ticks, 0LL, maxTicks); }

// Day numbers count from 0001-01-01 (day 0) in the proleptic Gregorian calendar.
constexpr std::chrono::sys_days firstDay{std::chrono::year{1} / std::chrono::January / 1};

// Truncating division gives the right day only because ticks is never negative here: a tick before
// day 0 would round up into day 0.
std::chrono::year_month_day calendarDate(long long ticks) {
    return std::chrono::year_month_day{firstDay + std::chrono::days{ticks / TimeSpan::ticksPerDay}};
}

// Reads count decimal digits at pos; nullopt unless they are all there and all digits.
std::optional<int> readDigits(std::string_view text, std::size_t pos, std::size_t count) {
    // Checked before the loop, so a text that ends early is refused without reading past its end.
    if (pos + count > text.size()) return std::nullopt;
    // An int holds any nine digits; the longest run asked for here is the seven of the fraction.
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

TimeSpan TimeSpan::fromSeconds(double seconds) {
    // NaN fails both limit comparisons below and would reach the cast to long long, which is
    // undefined for it.
    if (std::isnan(seconds)) return {};
    // Halves round away from zero, so a span and its negative stay mirror images.
    double ticks = std::round(seconds * static_cast<double>(ticksPerSecond));
    // 2^63 and -2^63 are exact doubles; anything at or beyond them saturates.
    constexpr double limit = 9223372036854775808.0;
    if (ticks >= limit) return {longMax};
    if (ticks <= -limit) return {longMin};
    return {static_cast<long long>(ticks)};
}

// The three whole-unit factories differ only in their factor. A day is 864'000'000'000 ticks, so
// fromDays starts to saturate at 10'675'200 days.
TimeSpan TimeSpan::fromMinutes(long long minutes) { return {saturatingMultiply(minutes, ticksPerMinute)}; }
TimeSpan TimeSpan::fromHours(long long hours) { return {saturatingMultiply(hours, ticksPerHour)}; }
TimeSpan TimeSpan::fromDays(long long days) { return {saturatingMultiply(days, ticksPerDay)}; }

double TimeSpan::totalSeconds() const { return static_cast<double>(ticks) / static_cast<double>(ticksPerSecond); }
double TimeSpan::totalHours() const { return static_cast<double>(ticks) / static_cast<double>(ticksPerHour); }
double TimeSpan::totalDays() const { return static_cast<double>(ticks) / static_cast<double>(ticksPerDay); }

// Integer division truncates toward zero, so every part carries the span's sign.
int TimeSpan::days() const { return static_cast<int>(ticks / ticksPerDay); }
// For -90 minutes, hours() gives -1 and minutes() gives -90 % 60 = -30, so the parts still add up
// to the span.
int TimeSpan::hours() const { return static_cast<int>(ticks / ticksPerHour % 24); }
int TimeSpan::minutes() const { return static_cast<int>(ticks / ticksPerMinute % 60); }
int TimeSpan::seconds() const { return static_cast<int>(ticks / ticksPerSecond % 60); }

// The most negative value has no positive counterpart in long long; negating it would overflow, so
// it becomes the largest value.
TimeSpan TimeSpan::operator-() const { return {ticks == longMin ? longMax : -ticks}; }
TimeSpan operator+(TimeSpan a, TimeSpan b) { return {saturatingAdd(a.ticks, b.ticks)}; }
TimeSpan operator-(TimeSpan a, TimeSpan b) { return a + -b; }

std::optional<DateTime> DateTime::fromParts(int year, int month, int day, int hour, int minute, int second,
                                            long long fractionTicks, DateTimeKind kind, int offsetMinutes) {
    // Ranges are tested before the chrono types are built, since those hold only small values and
    // would not keep an arbitrary int. The year limits also keep the final tick count within
    // 0..maxTicks, so no clamp is needed below.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (fractionTicks < 0 || fractionTicks >= TimeSpan::ticksPerSecond) return std::nullopt;
    // utcTicks() subtracts the offset whatever the kind, so the other kinds must store zero for
    // their clock time to count as UTC.
    if (kind != DateTimeKind::Offset) {
        offsetMinutes = 0;
    } else if (offsetMinutes < -maxOffsetMinutes || offsetMinutes > maxOffsetMinutes) {
        return std::nullopt;
    }

    std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                     std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) return std::nullopt;  // 31 April, 29 February of a common year
    // 1970-01-01 is day 719'162, and 719'162 * 864'000'000'000 gives exactly unixEpochTicks.
    long long dayNumber = (std::chrono::sys_days{date} - firstDay).count();
    long long ticks = dayNumber * TimeSpan::ticksPerDay + hour * TimeSpan::ticksPerHour +
                      minute * TimeSpan::ticksPerMinute + second * TimeSpan::ticksPerSecond + fractionTicks;
    return DateTime(ticks, kind, offsetMinutes);
}

DateTime DateTime::fromUnixSeconds(long long seconds) {
    // Both steps saturate, so huge inputs end at the first or last moment. An input of -1 gives
    // 1969-12-31T23:59:59.
    long long ticks = saturatingAdd(unixEpochTicks, saturatingMultiply(seconds, TimeSpan::ticksPerSecond));
    return DateTime(clampTicks(ticks), DateTimeKind::Utc, 0);
}

namespace {
// Not owned: a source must stay alive until it is replaced or cleared with null, because
// localNow() calls through this pointer each time.
const DateTime::LocalTimeSource* localTimeSource = nullptr;
}  // namespace

void DateTime::setLocalTimeSource(const LocalTimeSource* source) { localTimeSource = source; }

DateTime DateTime::localNow() { return localTimeSource ? localTimeSource->now() : systemLocalNow(); }

DateTime DateTime::systemLocalNow() {
    using Ticks = std::chrono::duration<long long, std::ratio<1, TimeSpan::ticksPerSecond>>;
    // The clock is read once, so that the tick count and the UTC offset looked up from it belong
    // to the same moment.
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    long long unixTicks = std::chrono::duration_cast<Ticks>(sinceEpoch).count();

    std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
    std::tm local{};
    int offsetMinutes = 0;
    // tm_gmtoff is in seconds east of UTC, so 19800 becomes 330 minutes. If the conversion fails,
    // the offset stays 0 and the result shows UTC clock time.
    if (localtime_r(&seconds, &local)) offsetMinutes = static_cast<int>(local.tm_gmtoff / 60);

    // Built as UTC first; toOffset then adds the offset to get the local clock time.
    DateTime utc(clampTicks(saturatingAdd(unixEpochTicks, unixTicks)), DateTimeKind::Utc, 0);
    return utc.toOffset(offsetMinutes);
}

DateTime DateTime::maxValue() { return DateTime(maxTicks, DateTimeKind::NoOffset, 0); }

std::string DateTime::roundTripText() const {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", year(), month(), day(), hour(),
                  minute(), second(), fractionTicks());
    // Copied out now because the buffer is used again for the offset suffix.
    std::string result = text;
    if (kind_ == DateTimeKind::Utc) {
        result += 'Z';
    } else if (kind_ == DateTimeKind::Offset) {
        // The sign is written separately: -30 / 60 is 0, which would lose the minus of "-00:30",
        // and -90 % 60 would print a second minus.
        int magnitude = offsetMinutes_ < 0 ? -offsetMinutes_ : offsetMinutes_;
        std::snprintf(text, sizeof text, "%c%02d:%02d", offsetMinutes_ < 0 ? '-' : '+', magnitude / 60,
                      magnitude % 60);
        result += text;
    }
    return result;
}

std::optional<DateTime> DateTime::parseRoundTrip(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss.fffffff, then nothing, "Z" or "+hh:mm" / "-hh:mm".
    constexpr std::size_t clockLength = 27;
    // Everything up to index 26 is read without further length checks, so this test has to come
    // first.
    if (text.size() < clockLength) return std::nullopt;
    struct Separator {
        std::size_t pos;
        char c;
    };
    constexpr Separator separators[] = {{4, '-'}, {7, '-'}, {10, 'T'}, {13, ':'}, {16, ':'}, {19, '.'}};
    for (Separator separator : separators) {
        if (text[separator.pos] != separator.c) return std::nullopt;
    }
    // readDigits takes no signs or spaces, so each field must fill its full width with digits.
    // Seven fraction digits are a tick count as they stand: ".0000001" is 1 tick.
    auto year = readDigits(text, 0, 4);
    auto month = readDigits(text, 5, 2);
    auto day = readDigits(text, 8, 2);
    auto hour = readDigits(text, 11, 2);
    auto minute = readDigits(text, 14, 2);
    auto second = readDigits(text, 17, 2);
    auto fraction = readDigits(text, 20, 7);
    if (!year || !month || !day || !hour || !minute || !second || !fraction) return std::nullopt;

    std::string_view zone = text.substr(clockLength);
    DateTimeKind kind = DateTimeKind::NoOffset;
    int offsetMinutes = 0;
    if (zone == "Z") {
        kind = DateTimeKind::Utc;
    } else if (!zone.empty()) {
        // The length is tested first, which makes the indexes 0 and 3 valid.
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return std::nullopt;
        auto offsetHours = readDigits(zone, 1, 2);
        auto offsetRest = readDigits(zone, 4, 2);
        // fromParts sees only the total, so minutes are checked here: "+01:75" would otherwise
        // pass as 135. Hours that are too large are left to its limit of 840 minutes.
        if (!offsetHours || !offsetRest || *offsetRest > 59) return std::nullopt;
        kind = DateTimeKind::Offset;
        // "-05:30" gives (5 * 60 + 30) * -1 = -330.
        offsetMinutes = (*offsetHours * 60 + *offsetRest) * (zone[0] == '-' ? -1 : 1);
    }
    return fromParts(*year, *month, *day, *hour, *minute, *second, *fraction, kind, offsetMinutes);
}

DateTime DateTime::toOffset(int offsetMinutes) const {
    offsetMinutes = std::clamp(offsetMinutes, -maxOffsetMinutes, maxOffsetMinutes);
    // Starting from UTC makes this work for every kind: 08:00 at +02:00 is 06:00 UTC, which at -60
    // minutes reads 05:00.
    long long local = utcTicks() + offsetMinutes * TimeSpan::ticksPerMinute;
    return DateTime(clampTicks(local), DateTimeKind::Offset, offsetMinutes);
}

int DateTime::year() const { return static_cast<int>(calendarDate(ticks_).year()); }
int DateTime::month() const { return static_cast<int>(static_cast<unsigned>(calendarDate(ticks_).month())); }
int DateTime::day() const { return static_cast<int>(static_cast<unsigned>(calendarDate(ticks_).day())); }
int DateTime::hour() const { return static_cast<int>(ticks_ / TimeSpan::ticksPerHour % 24); }
int DateTime::minute() const { return static_cast<int>(ticks_ / TimeSpan::ticksPerMinute % 60); }
int DateTime::second() const { return static_cast<int>(ticks_ / TimeSpan::ticksPerSecond % 60); }

DateTime operator+(DateTime time, TimeSpan span) {
    // Only the clock ticks change; the kind and offset of the left operand carry over to the
    // result.
    time.ticks_ = clampTicks(saturatingAdd(time.ticks_, span.ticks));
    return time;
}

DateTime operator-(DateTime time, TimeSpan span) { return time + -span; }

// Both sides are reduced to UTC first, so times at different offsets can be subtracted. The stored
// range is far below the long long limits, so plain subtraction cannot overflow.
TimeSpan operator-(DateTime later, DateTime earlier) { return {later.utcTicks() - earlier.utcTicks()}; }

}  // namespace engine
