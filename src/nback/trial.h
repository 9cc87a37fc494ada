#pragma once
// A trial of the N-back task, what it repeats of the trial N back, and the history the rules
// compare with.

#include <array>
#include <cstdint>

namespace nb::nback {

inline constexpr int32_t kCells = 9;    // the 3 x 3 grid, row by row from the top left
inline constexpr int32_t kStimuli = 9;  // digits 1 to 9, or nine sounds

// A shown trial: its grid cell and its digit or sound, both 0 to 8.
struct Trial {
    int32_t position = 0;
    int32_t stimulus = 0;
    friend bool operator==(const Trial&, const Trial&) = default;
};

// What a trial repeats of the trial N back. The values are those of the random draw that
// picks it for a judged trial.
enum class Match : int32_t { Both = 0, Stimulus = 1, Position = 2, Neither = 3 };

inline Match matchOf(const Trial& now, const Trial& back) {
    const bool position = now.position == back.position;
    const bool stimulus = now.stimulus == back.stimulus;
    if (position && stimulus) return Match::Both;
    if (stimulus) return Match::Stimulus;
    if (position) return Match::Position;
    return Match::Neither;
}

// The last trials shown, the current one first.
class History {
public:
    static constexpr int32_t kSize = 11;
    static constexpr int32_t kMaxBack = kSize - 1;  // so N is at most 10

    // `now` becomes the current trial; every earlier one moves one step back.
    void push(const Trial& now) {
        for (int32_t k = kMaxBack; k >= 1; --k) trials_[k] = trials_[k - 1];
        trials_[0] = now;
    }
    // The trial k back (0: the current one); before k trials were shown, or for k outside
    // 0 ... kMaxBack, an empty trial (cell 0, stimulus 0).
    Trial back(int32_t k) const { return k >= 0 && k < kSize ? trials_[k] : Trial{}; }

private:
    std::array<Trial, kSize> trials_{};
};

}  // namespace nb::nback
