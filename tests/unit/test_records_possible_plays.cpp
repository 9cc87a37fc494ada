// The rule that says which stored rows a play can produce: each boundary in and out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "records/possible_plays.h"

namespace {

// A play of 20 questions as the result screen stores it, one value changed.
nb::StoredPlay play(nb::DbValue nb::StoredPlay::*field = nullptr, nb::DbValue value = {}) {
    // The base row has to satisfy the rule by itself, so that a case which changes one field can
    // fail only because of that field. Days are packed as year * 10000 + month * 100 + day:
    // 20260315 is 15 March 2026.
    nb::StoredPlay p;
    p.day = int64_t{20260315};
    p.format = int64_t{0};
    p.n = int64_t{2};
    p.speed = int64_t{1};
    p.questions = int64_t{20};
    p.seconds = int64_t{95};
    p.correct = int64_t{12};
    p.percent = 60.0;
    p.combo = int64_t{7};
    for (auto& j : p.judgements) j = int64_t{10};
    // A null member pointer leaves the row as built. Otherwise the value replaces the field
    // whatever type it holds, which is how a text or a BLOB gets to stand where a count belongs.
    if (field) p.*field = std::move(value);
    return p;
}

}  // namespace

TEST(RecordsPossiblePlays, EachValueInsideAndJustOutsideWhatAPlayWrites) {
    using P = nb::StoredPlay;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        nb::DbValue P::*field;
        nb::DbValue value;
        bool possible;
    };
    // Limits come as neighbours, such as 300 questions in and 301 out. The bounds for correct and
    // combo follow from the row's own 20 questions, so 21 fails. An absent time passes but an
    // absent day does not. 4294967356 is 2^32 + 60: cut to 32 bits before the check, it would look
    // like a plausible 60 seconds.
    const Case cases[] = {
        {"as stored", nullptr, {}, true},
        {"a leap day", &P::day, int64_t{20240229}, true},
        {"29 February of a common year", &P::day, int64_t{20250229}, false},
        {"2000 was a leap year", &P::day, int64_t{20000229}, true},
        {"1900 was not", &P::day, int64_t{19000229}, false},
        {"31 December", &P::day, int64_t{20261231}, true},
        {"31 November", &P::day, int64_t{20261131}, false},
        {"month 13", &P::day, int64_t{20261301}, false},
        {"day 0", &P::day, int64_t{20260300}, false},
        {"9999/99/99", &P::day, int64_t{99999999}, false},
        {"a five-digit year", &P::day, int64_t{100000101}, false},
        {"the day as text", &P::day, std::string("20260315"), false},
        {"the day with a line break", &P::day, std::string("2026/03\n15"), false},
        {"no day", &P::day, std::monostate{}, false},
        {"sound format", &P::format, int64_t{1}, true},
        {"format 2", &P::format, int64_t{2}, false},
        {"N 10", &P::n, int64_t{10}, true},
        {"N 0", &P::n, int64_t{0}, false},
        {"N 11", &P::n, int64_t{11}, false},
        {"speed 3", &P::speed, int64_t{3}, false},
        {"speed -1", &P::speed, int64_t{-1}, false},
        {"300 questions", &P::questions, int64_t{300}, true},
        {"301 questions", &P::questions, int64_t{301}, false},
        {"0 questions", &P::questions, int64_t{0}, false},
        {"20.5 questions", &P::questions, 20.5, false},
        {"no time", &P::seconds, std::monostate{}, true},
        {"0 s", &P::seconds, int64_t{0}, true},
        {"-1 s", &P::seconds, int64_t{-1}, false},
        {"2^31 - 1 s", &P::seconds, int64_t{2147483647}, true},
        {"2^32 + 60 s", &P::seconds, int64_t{4294967356}, false},
        {"all 20 correct", &P::correct, int64_t{20}, true},
        {"21 of 20 correct", &P::correct, int64_t{21}, false},
        {"-2 correct", &P::correct, int64_t{-2}, false},
        {"combo 21 of 20", &P::combo, int64_t{21}, false},
        {"0 %", &P::percent, 0.0, true},
        {"100 % as an integer", &P::percent, int64_t{100}, true},
        {"100.1 %", &P::percent, 100.1, false},
        {"-50 %", &P::percent, -50.0, false},
        {"1e+308 %", &P::percent, 1e308, false},
        {"inf %", &P::percent, inf, false},
        {"NaN %", &P::percent, std::nan(""), false},
        {"NaN % as text", &P::percent, std::string("NaN"), false},
        {"abc %", &P::percent, std::string("abc"), false},
        {"a BLOB where a count belongs", &P::combo, std::vector<uint8_t>{1}, false},
    };
    // Each case gets a freshly built row, so no change carries over into the next one.
    for (const Case& c : cases) EXPECT_EQ(nb::isPossiblePlay(play(c.field, c.value)), c.possible) << c.what;

    // The judgements sit in an array, and the member pointers of the table cannot name one element
    // of it, so these two checks write to the element directly.
    nb::StoredPlay p = play();
    p.judgements[5] = int64_t{-1};
    EXPECT_FALSE(nb::isPossiblePlay(p)) << "a negative judgement count";
    // One more than the 20 questions of the row. The same row is used again, so this also
    // overwrites the -1.
    p.judgements[5] = int64_t{21};
    EXPECT_FALSE(nb::isPossiblePlay(p)) << "more judgements than questions";
}
