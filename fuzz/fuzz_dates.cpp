// The date and time texts: a text that parses is exactly the text the date writes back; a
// date a number makes is valid or says it is not; days and months add up; a play time's
// hh:mm:ss reads back as the same number of seconds.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/dates.h"
#include "state/session.h"

namespace {
int64_t secondsOf(const std::string& clock) {
    const size_t a = clock.find(':'), b = clock.rfind(':');
    FUZZ_CHECK(a != std::string::npos && b != a);
    FUZZ_CHECK(b - a == 3 && clock.size() - b == 3 && a >= 2);
    for (size_t i = 0; i < clock.size(); ++i)
        FUZZ_CHECK(i == a || i == b || (clock[i] >= '0' && clock[i] <= '9'));
    const int64_t m = std::stoll(clock.substr(a + 1, 2)), s = std::stoll(clock.substr(b + 1, 2));
    FUZZ_CHECK(m < 60 && s < 60);
    return std::stoll(clock.substr(0, a)) * 3600 + m * 60 + s;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int32_t number = in.ConsumeIntegral<int32_t>();
    const int32_t seconds = in.ConsumeIntegral<int32_t>();
    const int days = in.ConsumeIntegralInRange(-400000, 400000);
    const int months = in.ConsumeIntegralInRange(-12000, 12000);
    const std::string text = in.ConsumeRemainingBytesAsString();

    if (const auto d = nb::Date::parseYmd(text)) {
        FUZZ_CHECK(d->valid());
        FUZZ_CHECK(d->toYmd() == text);
        FUZZ_CHECK(nb::Date::fromYmdInt(d->toYmdInt()) == *d);
    }
    if (const auto d = nb::Date::parseSlash(text)) {
        FUZZ_CHECK(d->valid());
        FUZZ_CHECK(d->toSlash() == text);
        FUZZ_CHECK(nb::Date::parseYmd(d->toYmd()) == d);
    }
    const nb::Date fromNumber = nb::Date::fromYmdInt(number);
    // The texts have four year digits: the years a player can have played in.
    if (fromNumber.valid() && fromNumber.y >= 1000 && fromNumber.y <= 9999) {
        FUZZ_CHECK(fromNumber.toYmdInt() == number);
        FUZZ_CHECK(nb::Date::parseYmd(fromNumber.toYmd()) == fromNumber);
        FUZZ_CHECK(nb::Date::parseSlash(fromNumber.toSlash()) == fromNumber);
        const nb::Date later = fromNumber.addDays(days);
        if (later.valid()) FUZZ_CHECK(nb::Date::daysBetween(fromNumber, later) == days);
        const nb::Date moved = fromNumber.addMonths(months);
        // Qt's calendar has no year 0 (1 BC comes before AD 1): months count from AD 1 on.
        if (moved.valid() && moved.y >= 1) {
            FUZZ_CHECK(moved.d <= fromNumber.d);
            FUZZ_CHECK((moved.y - fromNumber.y) * 12 + (moved.m - fromNumber.m) == months);
        }
        FUZZ_CHECK(fromNumber.weekday() >= 0 && fromNumber.weekday() <= 6);
    }

    const std::string clock = nb::clockText(seconds);
    if (seconds >= 0) FUZZ_CHECK(secondsOf(clock) == seconds);
    return 0;
}
