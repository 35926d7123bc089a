#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A length of time in ticks of 100 ns; negative lengths are allowed.
struct TimeSpan {
    static constexpr long long ticksPerSecond = 10'000'000;
    static constexpr long long ticksPerMinute = 60 * ticksPerSecond;
    static constexpr long long ticksPerHour = 60 * ticksPerMinute;
    static constexpr long long ticksPerDay = 24 * ticksPerHour;

    long long ticks = 0;

    // These saturate at the largest span of either sign instead of overflowing.
    static TimeSpan fromSeconds(double seconds);  // rounded to the nearest tick; NaN gives zero
    static TimeSpan fromMinutes(long long minutes);
    static TimeSpan fromHours(long long hours);
    static TimeSpan fromDays(long long days);

    double totalSeconds() const;
    double totalHours() const;
    double totalDays() const;

    // The parts of the span, each with the span's sign: days, then hours 0..23, minutes and seconds 0..59
    // (for a negative span -23..0 and -59..0).
    int days() const;
    int hours() const;
    int minutes() const;
    int seconds() const;

    TimeSpan operator-() const;
    friend TimeSpan operator+(TimeSpan a, TimeSpan b);  // saturating
    friend TimeSpan operator-(TimeSpan a, TimeSpan b);  // saturating
    friend constexpr auto operator<=>(TimeSpan a, TimeSpan b) = default;
};

// How a date-time relates to UTC, as its round-trip text shows it.
enum class DateTimeKind {
    NoOffset,  // a clock time of no zone: no suffix
    Utc,       // "Z"
    Offset,    // local clock time at a UTC offset: "+hh:mm" or "-hh:mm"
};

// A moment between 0001-01-01T00:00:00 and 9999-12-31T23:59:59.9999999, kept as the clock time in
// ticks of 100 ns since the first moment plus its kind and UTC offset. Arithmetic saturates at the first
// and last moment; comparisons compare the instant in UTC (a time without offset counts as UTC).
struct DateTime {
public:
    static constexpr int maxOffsetMinutes = 14 * 60;

    // The first moment, 0001-01-01T00:00:00 without offset.
    DateTime() = default;

    // From calendar and clock parts; fractionTicks is 0..9'999'999. offsetMinutes (within ±14:00) is
    // used by the Offset kind only. Impossible dates, times or offsets give nullopt.
    static std::optional<DateTime> fromParts(int year, int month, int day, int hour, int minute, int second,
                                             long long fractionTicks = 0,
                                             DateTimeKind kind = DateTimeKind::NoOffset,
                                             int offsetMinutes = 0);
    // Seconds since 1970-01-01T00:00:00Z, as a UTC time.
    static DateTime fromUnixSeconds(long long seconds);
    // The local time from the source set below (the running app's device clock); without one, the
    // system's.
    static DateTime localNow();
    // The system's local time with its current UTC offset.
    static DateTime systemLocalNow();
    static DateTime minValue() { return DateTime(); }
    static DateTime maxValue();

    // "2026-12-23T08:03:15.0000000+00:00", "2026-12-23T08:03:15.0000000Z" or, without offset,
    // "2026-12-23T08:03:15.0000000".
    std::string roundTripText() const;
    // Reads exactly the three forms above (seven fraction digits, offset within ±14:00).
    static std::optional<DateTime> parseRoundTrip(std::string_view text);

    // The same instant as local time at another offset (clamped to ±14:00).
    DateTime toOffset(int offsetMinutes) const;

    long long ticks() const { return ticks_; }  // of the clock time shown
    long long utcTicks() const { return ticks_ - offsetMinutes_ * TimeSpan::ticksPerMinute; }
    DateTimeKind kind() const { return kind_; }
    int offsetMinutes() const { return offsetMinutes_; }  // 0 unless the kind is Offset

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    long long fractionTicks() const { return ticks_ % TimeSpan::ticksPerSecond; }

    friend DateTime operator+(DateTime time, TimeSpan span);
    friend DateTime operator-(DateTime time, TimeSpan span);
    friend TimeSpan operator-(DateTime later, DateTime earlier);  // between the instants
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.utcTicks() == b.utcTicks(); }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.utcTicks() <=> b.utcTicks(); }

    // Where localNow() reads from; none restores the system clock.
    class LocalTimeSource {
    public:
        virtual ~LocalTimeSource() = default;
        virtual DateTime now() const = 0;
    };
    static void setLocalTimeSource(const LocalTimeSource* source);

private:
    DateTime(long long ticks, DateTimeKind kind, int offsetMinutes)
        : ticks_(ticks), kind_(kind), offsetMinutes_(offsetMinutes) {}

    long long ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::NoOffset;
    int offsetMinutes_ = 0;
};

}  // namespace engine
