// The N-back rules on their own: the draw of each trial and the order of its random calls,
// the judge of every answer against every kind of trial, the free first N trials, the press
// that counts, the stream tally, combos and the counts handed on, and whole seeded plays
// whose trials and counts were recorded from the play screen before the rules had a folder
// of their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "nback/draw.h"
#include "nback/judge.h"
#include "nback/play_rules.h"
#include "nback/random.h"
#include "nback/trial.h"

namespace {

using nb::nback::Judgement;
using nb::nback::Match;
using nb::nback::PlayRules;
using nb::nback::Press;
using nb::nback::Tally;
using nb::nback::Trial;

struct Call {
    int32_t lo, hi;
    friend bool operator==(const Call&, const Call&) = default;
};

// Answers with the scripted values in turn and notes every range it was asked for. Running
// out of values, or a value outside the asked range, fails the test.
class ScriptedRandom : public nb::nback::Random {
public:
    ScriptedRandom(std::initializer_list<int32_t> values = {}) : values_(values) {}
    void add(std::initializer_list<int32_t> values) {
        values_.insert(values_.end(), values.begin(), values.end());
    }
    int32_t range(int32_t lo, int32_t hi) override {
        calls.push_back({lo, hi});
        if (values_.empty()) {
            ADD_FAILURE() << "an unscripted draw in [" << lo << "," << hi << ")";
            return lo;
        }
        const int32_t v = values_.front();
        values_.pop_front();
        EXPECT_TRUE(v >= lo && v < hi) << v << " outside [" << lo << "," << hi << ")";
        return v;
    }
    bool used() const { return values_.empty(); }
    std::vector<Call> calls;

private:
    std::deque<int32_t> values_;
};

// A fixed 64-bit linear congruential source: the same numbers on every machine. The seeded
// plays below were recorded with this source installed on the play screen.
class Lcg : public nb::nback::Random {
public:
    explicit Lcg(uint64_t seed) : state_(seed) {}
    int32_t range(int32_t lo, int32_t hi) override {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        if (hi <= lo) return lo;
        return lo + static_cast<int32_t>((state_ >> 33) % static_cast<uint64_t>(hi - lo));
    }

private:
    uint64_t state_;
};

int32_t drawOf(Match m) { return static_cast<int32_t>(m); }

std::string name(Press p) {
    switch (p) {
        case Press::None: return "none";
        case Press::Position: return "position";
        case Press::Stimulus: return "stimulus";
        case Press::Both: return "both";
        case Press::Neither: return "neither";
    }
    return "?";
}
std::string name(Match m) {
    switch (m) {
        case Match::Both: return "both";
        case Match::Stimulus: return "stimulus";
        case Match::Position: return "position";
        case Match::Neither: return "neither";
    }
    return "?";
}

// The press a player who is always right gives, worked out from the two trials themselves.
Press rightFor(const Trial& now, const Trial& back) {
    const bool p = now.position == back.position, s = now.stimulus == back.stimulus;
    return p && s ? Press::Both : s ? Press::Stimulus : p ? Press::Position : Press::Neither;
}

// ---- draw ----------------------------------------------------------------------------------

TEST(NbackDraw, AFreeTrialDrawsTheStimulusFirstThenTheCell) {
    ScriptedRandom r{7, 2};
    EXPECT_EQ(nb::nback::drawFreeTrial(r), (Trial{2, 7}));
    EXPECT_EQ(r.calls, (std::vector<Call>{{0, 9}, {0, 9}}));
}

// Each kind: the values of its draws in order, and the trial they make against the trial
// (cell 4, stimulus 6) N back. The except draws index the eight values left, so index 4
// is the value 5 when 4 is removed, and the value 4 when 6 is removed.
TEST(NbackDraw, EachKindRepeatsExactlyItsPartAndAsksForTheRestInAFixedOrder) {
    const Trial back{4, 6};
    struct Case {
        Match match;
        std::initializer_list<int32_t> values;
        Trial expect;
        std::vector<Call> calls;
    } cases[] = {
        {Match::Both, {}, {4, 6}, {}},
        {Match::Stimulus, {4}, {5, 6}, {{0, 8}}},
        {Match::Position, {4}, {4, 4}, {{0, 8}}},
        {Match::Neither, {0, 7}, {8, 0}, {{0, 8}, {0, 8}}},  // stimulus first, then the cell
    };
    for (const Case& c : cases) {
        ScriptedRandom r(c.values);
        const Trial t = nb::nback::drawTrialMatching(r, c.match, back);
        EXPECT_EQ(t, c.expect) << name(c.match);
        EXPECT_EQ(r.calls, c.calls) << name(c.match);
        EXPECT_EQ(nb::nback::matchOf(t, back), c.match) << name(c.match);
    }
}

TEST(NbackDraw, TheKindIsOneDrawOfFourInTheOrderBothStimulusPositionNeither) {
    ScriptedRandom r{0, 1, 2, 3};
    for (Match m : {Match::Both, Match::Stimulus, Match::Position, Match::Neither})
        EXPECT_EQ(nb::nback::drawMatch(r), m);
    EXPECT_EQ(r.calls, (std::vector<Call>(4, Call{0, 4})));
}

// Over a long seeded play: every judged trial repeats of the trial N back exactly what it
// was drawn to repeat (nothing by chance), all values stay on the grid and among the nine
// stimuli, the four kinds come about equally often, and a value that must differ takes each
// of the eight others.
TEST(NbackDraw, ALongPlayKeepsTheKindsEvenAndNeverMatchesByChance) {
    for (int32_t n : {1, 2, 5, 10}) {
        PlayRules rules(n, 4000);
        Lcg random(2026);
        int kinds[4] = {};
        std::vector<std::vector<bool>> otherCells(9, std::vector<bool>(9, false));
        while (!rules.allAsked()) {
            const Trial back = rules.trialBack(n - 1);
            const Trial t = rules.nextTrial(random);
            ASSERT_TRUE(t.position >= 0 && t.position < 9 && t.stimulus >= 0 && t.stimulus < 9);
            if (!rules.judging()) continue;
            EXPECT_EQ(rules.trialBack(n), back);
            ASSERT_EQ(nb::nback::matchOf(t, rules.trialBack(n)), rules.drawnMatch())
                << "n " << n << " trial " << rules.trialsShown();
            kinds[drawOf(rules.drawnMatch())] += 1;
            if (rules.drawnMatch() == Match::Stimulus) otherCells[back.position][t.position] = true;
        }
        for (int k = 0; k < 4; ++k) {
            EXPECT_GT(kinds[k], 850) << "n " << n << " kind " << k;
            EXPECT_LT(kinds[k], 1150) << "n " << n << " kind " << k;
        }
        for (int from = 0; from < 9; ++from)
            for (int to = 0; to < 9; ++to)
                EXPECT_EQ(otherCells[from][to], from != to) << "n " << n << ": " << from << "->" << to;
    }
}

// ---- judge ---------------------------------------------------------------------------------

// Plays N = 1 up to its first judged trial, of the given kind, answered with `presses`.
struct OneJudged {
    std::optional<Judgement> judgement;
    PlayRules rules;
};
OneJudged judgeOne(Match kind, std::initializer_list<Press> presses) {
    // trial 1: stimulus 2 in cell 3; trial 2 of the kind, each except draw at index 0.
    ScriptedRandom r{2, 3, drawOf(kind)};
    if (kind == Match::Stimulus || kind == Match::Position) r.add({0});
    if (kind == Match::Neither) r.add({0, 0});
    OneJudged o{std::nullopt, PlayRules(1, 5)};
    o.rules.nextTrial(r);
    o.rules.endTrial();
    o.rules.nextTrial(r);
    for (Press p : presses) EXPECT_TRUE(o.rules.press(p));
    o.judgement = o.rules.judge();
    EXPECT_TRUE(r.used());
    return o;
}

// Every answer against every kind of trial. On a "both" trial the position and stimulus
// presses still earn their own stream; "neither" earns both streams only on a "neither"
// trial.
TEST(NbackJudge, EveryPressAgainstEveryKindOfTrial) {
    struct Case {
        Match kind;
        Press press;
        bool correct;
        Tally tally;  // position right, position asked, stimulus right, stimulus asked
    } cases[] = {
        {Match::Both, Press::Both, true, {1, 1, 1, 1}},
        {Match::Both, Press::Position, false, {1, 1, 0, 1}},
        {Match::Both, Press::Stimulus, false, {0, 1, 1, 1}},
        {Match::Both, Press::Neither, false, {0, 1, 0, 1}},
        {Match::Both, Press::None, false, {0, 1, 0, 1}},
        {Match::Stimulus, Press::Stimulus, true, {0, 0, 1, 1}},
        {Match::Stimulus, Press::Both, false, {0, 0, 0, 1}},
        {Match::Stimulus, Press::Position, false, {0, 0, 0, 1}},
        {Match::Stimulus, Press::Neither, false, {0, 0, 0, 1}},
        {Match::Stimulus, Press::None, false, {0, 0, 0, 1}},
        {Match::Position, Press::Position, true, {1, 1, 0, 0}},
        {Match::Position, Press::Both, false, {0, 1, 0, 0}},
        {Match::Position, Press::Stimulus, false, {0, 1, 0, 0}},
        {Match::Position, Press::Neither, false, {0, 1, 0, 0}},
        {Match::Position, Press::None, false, {0, 1, 0, 0}},
        {Match::Neither, Press::Neither, true, {1, 1, 1, 1}},
        {Match::Neither, Press::Both, false, {0, 1, 0, 1}},
        {Match::Neither, Press::Position, false, {0, 1, 0, 1}},
        {Match::Neither, Press::Stimulus, false, {0, 1, 0, 1}},
        {Match::Neither, Press::None, false, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        const std::string what = name(c.press) + " on a " + name(c.kind) + " trial";
        const OneJudged o =
            c.press == Press::None ? judgeOne(c.kind, {}) : judgeOne(c.kind, {c.press});
        ASSERT_TRUE(o.judgement) << what;
        EXPECT_EQ(o.judgement->right, c.kind) << what;
        EXPECT_EQ(o.judgement->correct, c.correct) << what;
        EXPECT_EQ(nb::nback::isCorrect(c.press, c.kind), c.correct) << what;
        EXPECT_EQ(o.rules.tally(), c.tally) << what;
        EXPECT_EQ(o.rules.correctCount(), c.correct ? 1 : 0) << what;
        EXPECT_EQ(o.rules.currentCombo(), c.correct ? 1 : 0) << what;
    }
}

// Only the last press before the judge is the answer; the earlier ones leave no trace in the
// streams either.
TEST(NbackJudge, TheLastPressBeforeTheJudgeCounts) {
    struct Case {
        Match kind;
        std::initializer_list<Press> presses;
        bool correct;
        Tally tally;
    } cases[] = {
        {Match::Both, {Press::Position, Press::Both}, true, {1, 1, 1, 1}},
        {Match::Both, {Press::Both, Press::Neither}, false, {0, 1, 0, 1}},
        {Match::Position, {Press::Position, Press::Stimulus}, false, {0, 1, 0, 0}},
        {Match::Neither, {Press::Both, Press::Stimulus, Press::Neither}, true, {1, 1, 1, 1}},
        {Match::Stimulus, {Press::Stimulus, Press::Stimulus}, true, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const OneJudged o = judgeOne(c.kind, c.presses);
        const std::string what = name(*(c.presses.end() - 1)) + " last on " + name(c.kind);
        ASSERT_TRUE(o.judgement) << what;
        EXPECT_EQ(o.judgement->correct, c.correct) << what;
        EXPECT_EQ(o.rules.tally(), c.tally) << what;
    }
}

// The first N trials have nothing N back: presses are refused and there is no judge; trial
// N + 1 is the first question and is compared with trial 1.
TEST(NbackJudge, TheFirstNTrialsAreFreeAndTrialNPlusOneIsComparedWithTrialOne) {
    for (int32_t n : {1, 2, 3, 10}) {
        PlayRules rules(n, 3);
        ScriptedRandom r;
        for (int32_t i = 0; i < n; ++i) r.add({i % 9, (i + 1) % 9});  // stimulus, cell
        for (int32_t i = 1; i <= n; ++i) {
            rules.nextTrial(r);
            EXPECT_FALSE(rules.judging()) << "n " << n << " trial " << i;
            EXPECT_FALSE(rules.press(Press::Both)) << "n " << n << " trial " << i;
            EXPECT_EQ(rules.pressed(), Press::None);
            EXPECT_FALSE(rules.judge()) << "n " << n << " trial " << i;
            rules.endTrial();
        }
        EXPECT_EQ(rules.questionsAsked(), 0);
        EXPECT_EQ(rules.tally(), Tally{});
        const Trial first{1, 0};
        ASSERT_EQ(rules.trialBack(n - 1), first) << n;
        r.add({drawOf(Match::Both)});
        EXPECT_EQ(rules.nextTrial(r), first) << "trial N + 1 repeats trial 1, n " << n;
        EXPECT_TRUE(rules.judging());
        EXPECT_EQ(rules.questionsAsked(), 1);
        EXPECT_TRUE(rules.press(Press::Both));
        const std::optional<Judgement> j = rules.judge();
        ASSERT_TRUE(j) << n;
        EXPECT_EQ(j->right, Match::Both) << n;
        EXPECT_TRUE(j->correct) << n;
        EXPECT_TRUE(r.used());
    }
}

// The judge compares with the trial N back, not with the trial drawn from: a trial that is
// the same as the one just before it (but not as N back) is no match with N = 2.
TEST(NbackJudge, ComparesWithTheTrialNBackOnly) {
    PlayRules rules(2, 5);
    // trial 1: stimulus 0 in cell 0; trial 2: stimulus 5 in cell 5; trial 3 "neither" (drawn
    // against trial 1) with the except draws giving stimulus 5, cell 5: the same as trial 2.
    ScriptedRandom r{0, 0, 5, 5, drawOf(Match::Neither), 4, 4};
    rules.nextTrial(r);
    rules.nextTrial(r);
    EXPECT_EQ(rules.nextTrial(r), (Trial{5, 5}));
    EXPECT_TRUE(rules.press(Press::Both));
    const std::optional<Judgement> j = rules.judge();
    ASSERT_TRUE(j);
    EXPECT_EQ(j->right, Match::Neither);
    EXPECT_FALSE(j->correct);
}

// A trial is judged once, however often its judge is asked.
TEST(NbackJudge, ATrialIsJudgedOnce) {
    OneJudged o = judgeOne(Match::Both, {Press::Both});
    ASSERT_TRUE(o.judgement);
    EXPECT_FALSE(o.rules.judge());
    EXPECT_EQ(o.rules.correctCount(), 1);
    EXPECT_EQ(o.rules.currentCombo(), 1);
    EXPECT_EQ(o.rules.tally(), (Tally{1, 1, 1, 1}));
}

// A press lasts until its trial ends: the next trial starts unanswered, but a press between
// the end of one trial and the next tile answers the coming trial.
TEST(NbackJudge, APressLastsUntilItsTrialEnds) {
    PlayRules rules(1, 5);
    // trial 1 free; trials 2, 3 and 4 "both".
    ScriptedRandom r{0, 0, 0, 0, 0};
    rules.nextTrial(r);
    rules.endTrial();
    rules.nextTrial(r);
    rules.press(Press::Both);
    ASSERT_TRUE(rules.judge()->correct);
    rules.endTrial();
    EXPECT_EQ(rules.pressed(), Press::None);
    rules.nextTrial(r);
    EXPECT_FALSE(rules.judge()->correct) << "the last trial's press was carried over";
    rules.endTrial();
    EXPECT_TRUE(rules.press(Press::Both));  // before the tile of trial 4
    rules.nextTrial(r);
    EXPECT_TRUE(rules.judge()->correct);
}

// ---- counts and combos ---------------------------------------------------------------------

TEST(NbackCombo, RunsOfCorrectAnswers) {
    struct Case {
        std::vector<bool> answers;
        int32_t current, longest;
    } cases[] = {
        {{}, 0, 0},
        {{false}, 0, 0},
        {{true, true, false, true}, 1, 2},
        {{true, true, true, false, true, true}, 2, 3},
        {{false, true, true, true, true}, 4, 4},
    };
    for (const Case& c : cases) {
        nb::nback::Combo combo;
        for (bool a : c.answers) combo.count(a);
        EXPECT_EQ(combo.current, c.current) << c.answers.size();
        EXPECT_EQ(combo.longest, c.longest) << c.answers.size();
    }
}

// A short play answered right, right, wrong, right, then the counts as handed on.
TEST(NbackCounts, TheCountsHandedOnAreThoseOfThePlay) {
    PlayRules rules(1, 4);
    // trial 1 free; then both, position (stimulus index 0), neither (0, 0), position (0).
    ScriptedRandom r{3, 3, 0, 2, 0, 3, 0, 0, 2, 0};
    const Press presses[] = {Press::Both, Press::Position, Press::Both, Press::Position};
    rules.nextTrial(r);
    rules.endTrial();
    for (Press p : presses) {
        ASSERT_FALSE(rules.allAsked());
        rules.nextTrial(r);
        rules.press(p);
        ASSERT_TRUE(rules.judge());
        rules.endTrial();
    }
    EXPECT_TRUE(rules.allAsked());
    EXPECT_TRUE(r.used());
    const nb::PlayCounts c = rules.counts(61.5f);
    EXPECT_EQ(c.seconds, 61.5f);
    EXPECT_EQ(c.correct, 3);
    EXPECT_EQ(c.questions, 4);
    EXPECT_EQ(c.position.correct, 3);  // all but the missed neither trial
    EXPECT_EQ(c.position.judged, 4);
    EXPECT_EQ(c.stimulus.correct, 1);  // the both trial; the neither trial was missed
    EXPECT_EQ(c.stimulus.judged, 2);
    EXPECT_EQ(c.bestCombo, 2);
    EXPECT_EQ(rules.currentCombo(), 1);
}

TEST(NbackRules, NIsKeptWithinTheHistoryAndAMissingQuestionCountPlaysThreeHundred) {
    struct Case {
        int32_t n, questions, expectN, expectQuestions;
    } cases[] = {
        {1, 20, 1, 20}, {10, 1, 10, 1}, {0, 0, 1, 300}, {11, -5, 10, 300}, {-3, 300, 1, 300},
    };
    for (const Case& c : cases) {
        const PlayRules rules(c.n, c.questions);
        EXPECT_EQ(rules.n(), c.expectN) << c.n;
        EXPECT_EQ(PlayRules::playableN(c.n), c.expectN) << c.n;
        EXPECT_EQ(rules.questionCount(), c.expectQuestions) << c.questions;
    }
}

// ---- whole plays, recorded from the play screen --------------------------------------------

// The trials (cell, stimulus) and the drawn kinds of twelve questions, from the play
// screen's generator with Lcg(seed) as its random source.
struct RecordedTrials {
    int32_t n;
    uint64_t seed;
    std::vector<Trial> trials;
    std::vector<int32_t> kinds;
};
const RecordedTrials kRecordedTrials[] = {
    {1, 1, {{3,5}, {3,5}, {3,2}, {7,3}, {2,3}, {5,2}, {5,2}, {5,5}, {5,8}, {5,8}, {3,8}, {7,8}, {7,5}},
     {0,2,3,1,3,0,2,2,0,1,1,2}},
    {1, 42, {{5,1}, {5,8}, {5,4}, {7,4}, {7,6}, {7,6}, {7,2}, {7,5}, {2,5}, {0,1}, {5,1}, {5,8}, {5,8}},
     {2,2,1,2,0,2,2,1,3,1,2,0}},
    {2, 1, {{3,5}, {3,3}, {3,3}, {3,7}, {2,3}, {5,2}, {2,3}, {5,5}, {2,8}, {5,5}, {4,8}, {7,5}, {4,5}, {7,5}},
     {2,2,1,3,0,2,2,0,1,1,2,0}},
    {2, 42, {{5,1}, {6,7}, {5,5}, {7,7}, {5,6}, {7,7}, {5,2}, {7,4}, {2,2}, {0,1}, {5,2}, {0,8}, {5,2}, {7,8}},
     {2,1,2,0,2,2,1,3,1,2,0,1}},
    {3, 1, {{3,5}, {3,3}, {8,0}, {3,7}, {2,3}, {4,3}, {3,7}, {2,5}, {4,8}, {3,7}, {4,5}, {7,8}, {3,5}, {4,5}, {7,8}},
     {2,1,3,0,2,2,0,1,1,2,0,0}},
    {3, 42, {{5,1}, {6,7}, {7,2}, {7,1}, {6,5}, {7,2}, {7,3}, {6,4}, {2,2}, {0,1}, {4,4}, {2,8}, {0,1}, {7,4}, {2,4}},
     {1,2,0,2,2,1,3,1,2,0,1,2}},
    {10, 1, {{3,5}, {3,3}, {8,0}, {7,5}, {4,3}, {7,3}, {3,3}, {4,5}, {8,1}, {6,7}, {7,6}, {3,6}, {8,0}, {7,5}, {4,3}, {0,3}, {5,2}, {7,5}, {8,3}, {6,4}, {8,6}, {3,6}},
     {3,2,0,0,0,1,3,1,2,2,1,0}},
    {10, 42, {{5,1}, {6,7}, {7,2}, {0,8}, {2,8}, {5,1}, {1,6}, {1,1}, {2,7}, {4,7}, {4,1}, {6,8}, {7,2}, {7,8}, {2,4}, {2,1}, {1,4}, {1,1}, {2,0}, {7,7}, {1,1}, {6,2}},
     {1,2,0,1,2,1,2,0,2,1,1,2}},
};

TEST(NbackSeededPlay, GivesTheTrialsThePlayScreenGaveWithTheSameSource) {
    for (const RecordedTrials& rec : kRecordedTrials) {
        PlayRules rules(rec.n, 12);
        Lcg random(rec.seed);
        std::vector<Trial> trials;
        std::vector<int32_t> kinds;
        while (!rules.allAsked()) {
            trials.push_back(rules.nextTrial(random));
            if (rules.judging()) kinds.push_back(drawOf(rules.drawnMatch()));
            rules.judge();
            rules.endTrial();
        }
        EXPECT_EQ(trials, rec.trials) << "n " << rec.n << " seed " << rec.seed;
        EXPECT_EQ(kinds, rec.kinds) << "n " << rec.n << " seed " << rec.seed;
    }
}

// Two ways of pressing, by trial number t: "mixed" presses position (t % 6 == 0), stimulus
// (1), both (2), neither (3), nothing (4), or position and then both (5); "good" presses the
// right answer except on every fifth trial, where it presses nothing.
enum class Player { Mixed, Good };
struct RecordedCounts {
    Player player;
    int32_t n;
    uint64_t seed;
    int32_t questions;
    nb::PlayCounts counts;  // seconds not recorded
    int32_t currentCombo;
};
const RecordedCounts kRecordedCounts[] = {
    {Player::Mixed, 1, 1, 12, {0, 1, 12, {1, 9}, {2, 8}, 1}, 0},
    {Player::Mixed, 1, 42, 12, {0, 1, 12, {2, 9}, {1, 6}, 1}, 0},
    {Player::Mixed, 2, 1, 12, {0, 1, 12, {1, 9}, {2, 7}, 1}, 1},
    {Player::Mixed, 2, 42, 12, {0, 1, 12, {2, 8}, {1, 7}, 1}, 0},
    {Player::Mixed, 3, 1, 12, {0, 1, 12, {1, 9}, {2, 8}, 1}, 0},
    {Player::Mixed, 3, 42, 12, {0, 1, 12, {2, 8}, {1, 7}, 1}, 0},
    {Player::Mixed, 10, 1, 12, {0, 2, 12, {2, 9}, {2, 9}, 1}, 0},
    {Player::Mixed, 10, 42, 12, {0, 1, 12, {2, 7}, {1, 7}, 1}, 0},
    {Player::Good, 1, 1, 20, {0, 16, 20, {12, 15}, {11, 14}, 4}, 1},
    {Player::Good, 1, 42, 20, {0, 16, 20, {10, 13}, {9, 11}, 4}, 1},
    {Player::Good, 2, 1, 20, {0, 16, 20, {11, 14}, {10, 13}, 4}, 2},
    {Player::Good, 2, 42, 20, {0, 16, 20, {10, 13}, {9, 11}, 4}, 2},
    {Player::Good, 3, 1, 20, {0, 16, 20, {11, 14}, {11, 14}, 4}, 3},
    {Player::Good, 3, 42, 20, {0, 16, 20, {9, 12}, {10, 12}, 4}, 3},
    {Player::Good, 10, 1, 20, {0, 16, 20, {11, 15}, {12, 14}, 4}, 0},
    {Player::Good, 10, 42, 20, {0, 16, 20, {8, 11}, {11, 14}, 4}, 0},
};

TEST(NbackSeededPlay, CountsWhatThePlayScreenCountedForTheSamePresses) {
    for (const RecordedCounts& rec : kRecordedCounts) {
        PlayRules rules(rec.n, rec.questions);
        Lcg random(rec.seed);
        while (!rules.allAsked()) {
            rules.nextTrial(random);
            const int32_t t = rules.trialsShown();
            if (rules.judging()) {
                if (rec.player == Player::Good) {
                    if (t % 5 != 0) rules.press(rightFor(rules.trialBack(0), rules.trialBack(rec.n)));
                } else {
                    switch (t % 6) {
                        case 0: rules.press(Press::Position); break;
                        case 1: rules.press(Press::Stimulus); break;
                        case 2: rules.press(Press::Both); break;
                        case 3: rules.press(Press::Neither); break;
                        case 4: break;
                        case 5:
                            rules.press(Press::Position);
                            rules.press(Press::Both);
                            break;
                    }
                }
            }
            rules.judge();
            rules.endTrial();
        }
        const std::string what = std::string(rec.player == Player::Good ? "good" : "mixed") +
                                 " n " + std::to_string(rec.n) + " seed " +
                                 std::to_string(rec.seed);
        const nb::PlayCounts c = rules.counts(0);
        EXPECT_EQ(c.correct, rec.counts.correct) << what;
        EXPECT_EQ(c.questions, rec.counts.questions) << what;
        EXPECT_EQ(c.position.correct, rec.counts.position.correct) << what;
        EXPECT_EQ(c.position.judged, rec.counts.position.judged) << what;
        EXPECT_EQ(c.stimulus.correct, rec.counts.stimulus.correct) << what;
        EXPECT_EQ(c.stimulus.judged, rec.counts.stimulus.judged) << what;
        EXPECT_EQ(c.bestCombo, rec.counts.bestCombo) << what;
        EXPECT_EQ(rules.currentCombo(), rec.currentCombo) << what;
        EXPECT_EQ(rules.trialsShown(), rec.n + rec.questions) << what;
    }
}

// ---- history -------------------------------------------------------------------------------

TEST(NbackHistory, KeepsTheLastElevenTrialsNewestFirst) {
    nb::nback::History h;
    for (int32_t i = 0; i < 13; ++i) h.push(Trial{i % 9, i});
    for (int32_t k = 0; k <= 10; ++k) EXPECT_EQ(h.back(k).stimulus, 12 - k) << k;
    EXPECT_EQ(h.back(11), Trial{});
    EXPECT_EQ(h.back(-1), Trial{});
}

// ---- layer --------------------------------------------------------------------------------

// The rules sit below the screens and beside the shared state: they include the standard
// library, each other and the plain counts of a play, and nothing of Qt or the platform.
TEST(NbackLayer, IncludesOnlyTheStandardLibraryItsOwnFolderAndThePlayCounts) {
    const std::filesystem::path dir = std::filesystem::path(NBACK_SOURCE_DIR) / "src" / "nback";
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path());
        ASSERT_TRUE(in) << entry.path();
        files += 1;
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string header = m[2];
            const bool allowed = m[1] == "<" ? header.find('/') == std::string::npos &&
                                                   header.find('.') == std::string::npos &&
                                                   header.rfind("Q", 0) != 0
                                             : header.rfind("nback/", 0) == 0 ||
                                                   header == "state/play_counts.h";
            EXPECT_TRUE(allowed) << entry.path().filename() << ": " << line;
        }
    }
    EXPECT_GE(files, 5);
}

}  // namespace
