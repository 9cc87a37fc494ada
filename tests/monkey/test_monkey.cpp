// Monkey play on the real scenes: random taps on whatever a player could press, random frame
// lengths (some longer than a whole trial cycle), pauses and resumes, drop-down and input
// changes, the clock jumping across days. After every event the invariants that keep the
// player's records honest are checked; the first broken one fails the run with its event.
//
// NBACK_MONKEY_EVENTS and NBACK_MONKEY_SEED change the run (scripts/bench runs a long one).

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QCoreApplication>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "raw_records.h"
#include "platform/services.h"
#include "screens/play/play_screen.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"
#include "state/session.h"

namespace {

using nb::session;
using nb::Flow;
using nb::CalendarFrom;
using nb::PlayFormat;
using nb::Speed;

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return end && *end == '\0' && n > 0 ? n : fallback;
}

bool isSceneName(const std::string& name) {
    for (const char* s : nb::scenes::kAll)
        if (name == s) return true;
    return false;
}

void countScenes(QQuickItem* item, int& n) {
    if (isSceneName(item->objectName().toStdString()) && item->isVisible()) {
        ++n;
        return;
    }
    for (QQuickItem* c : item->childItems()) countScenes(c, n);
}

struct Level {
    int mode, level, n, speed, quiz, okline;
};

class Monkey {
public:
    Monkey(nbtest::Harness& h, unsigned seed) : h_(h), rng_(seed) {
        scorePath_ = h.dataDir() + "/nback.db";
        masterPath_ = h.dataDir() + "/nBackMaster.db";
        score_.path = scorePath_;
        master_.path = masterPath_;
    }

    // One random event; false with the reason in error() once an invariant breaks.
    bool step(long index) {
        index_ = index;
        const std::string before = h_.scene();
        deleteTapped_ = false;
        event();
        // The app's event loop deletes the old scenes' items; stepping by hand must too, or
        // a long run holds every scene it ever showed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return check(before);
    }

    bool finalChecks() {
        for (const std::string& p : {scorePath_, masterPath_}) {
            const std::string r = nbtest::integrity(p);
            if (r != "ok") return fail("integrity_check of " + p + ": " + r);
        }
        if (rowCount(scorePath_) != expectedRows_)
            return fail("score rows differ from the plays that reached the result screen");
        // What reached the disk, read back by a store of its own.
        auto disk = nb::makeIniPrefs(h_.dataDir() + "/prefs.ini");
        if (disk->getInt(nb::keys::kStreakDays) != playCnt_)
            return fail("PlayCnt on disk is " +
                        std::to_string(disk->getInt(nb::keys::kStreakDays)));
        return progression();
    }

    const std::string& error() const { return error_; }
    long plays() const { return reached_; }
    long rowsChecked() const { return rowsChecked_; }
    long deletes() const { return deletes_; }
    long clears() const { return maxCleared_; }
    std::map<std::string, long> visits;
    long challengePlays = 0;
    long longFrames = 0, pauses = 0, resumes = 0, clockJumps = 0, taps = 0, widgetChanges = 0;

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }

    bool paused() const { return h_.scene() == nb::scenes::kPlay && h_.shown("stopPanel"); }

    void frame() {
        float dt;
        const int r = pick(100);
        // An expert player keeps up with every trial, so long stalls are rare in its plays.
        const int longShare = expert_ && h_.scene() == nb::scenes::kPlay ? 1 : 8;
        if (r < longShare) {
            dt = uniform(4.6f, 12.0f);  // longer than any trial cycle (7.0 s at Low)
            ++longFrames;
        } else if (r < 60) {
            dt = 1.0f / 60.0f;
        } else if (r < 85) {
            dt = uniform(0.03f, 0.4f);
        } else {
            dt = uniform(0.4f, 2.0f);
        }
        note("frame " + std::to_string(dt));
        h_.step(dt);
    }

    void note(const std::string& what) {
        trail_.push_back(std::to_string(index_) + " " + h_.scene() + ": " + what);
        if (trail_.size() > 25) trail_.pop_front();
    }

    void tapNode(const nb::Node& n) {
        const std::string handler = n.object()->property("handler").toString().toStdString();
        note("tap " + n.name() + " -> " + handler);
        if (n.name() == "deleteOkButton") deleteTapped_ = true;
        ++taps;
        click(n, handler);
    }

    void tapName(const std::string& name) {
        note("tap " + name);
        ++taps;
        click(h_.find(name), name);
    }

    // Clicked where the control is, not looked up by name again (two controls may share a
    // name), once its row or column has laid it out as a drawn frame would.
    void click(const nb::Node& n, const std::string& what) {
        auto* it = qobject_cast<QQuickItem*>(n.object());
        if (!it) return;
        std::vector<QQuickItem*> chain;
        for (QQuickItem* p = it; p; p = p->parentItem()) chain.push_back(p);
        for (auto p = chain.rbegin(); p != chain.rend(); ++p) (*p)->ensurePolished();
        const QPointF c = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
        const QSize size = h_.app().window()->size();
        if (c.x() < 0 || c.y() < 0 || c.x() >= size.width() || c.y() >= size.height()) {
            offscreen_ = n.name() + " (" + what + ") lies outside the window at " +
                         std::to_string(c.x()) + "," + std::to_string(c.y());
            return;
        }
        QTest::mouseClick(h_.app().window(), Qt::LeftButton, Qt::NoModifier, c.toPoint());
        h_.events();
    }

    // The answer the judge will want for the trial on show, if one is due.
    std::optional<std::string> rightAnswer() {
        const auto* play = dynamic_cast<const nb::PlayScreen*>(h_.engine().screen());
        if (!play) return {};
        const nb::TrialCycle& g = play->cycle();
        if (!g.tileShown || g.judged) return {};
        const nb::nback::PlayRules& r = g.rules();
        if (r.trialsShown() < r.n() + 1 || r.pressed() != nb::nback::Press::None) return {};
        const bool pos = r.trialBack(0).position == r.trialBack(r.n()).position;
        const bool num = r.trialBack(0).stimulus == r.trialBack(r.n()).stimulus;
        if (pos && num) return "bothButton";
        if (num) return h_.shown("soundButton") ? "soundButton" : "numberButton";
        if (pos) return "positionButton";
        return "neitherButton";
    }

    void event() {
        const std::string scene = h_.scene();
        // Challenge plays are mostly played well, so the ladder gets climbed.
        if (scene == nb::scenes::kPlay && scene != lastScene_)
            expert_ = pick(10) < (session.flow == Flow::Challenge ? 8 : 5);
        lastScene_ = scene;

        if (scene == nb::scenes::kPlay && expert_ && !paused()) {
            if (auto a = rightAnswer(); a && pick(10) < 8) {
                tapName(*a);
                return;
            }
        }

        const int r = pick(100);
        if (r < 50) return frame();
        if (r < 85) return randomTap();
        if (r < 90) return pauseOrResume();
        // Days change seldom, so that many plays share a day as they do for a real player.
        if (r < 99 || pick(3) != 0) return widgetChange();
        return clockJump();
    }

    void randomTap() {
        std::vector<nb::Node> all = h_.tappables();
        if (paused()) return pauseOrResume();
        if (h_.scene() != nb::scenes::kPlay) {
            if (all.empty()) return frame();
            const nb::Node& n = all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
            // The delete-all is confirmed now and then, so progress can build up between.
            if (n.name() == "deleteOkButton" && pick(4) != 0) return tapName("cancelDeleteButton");
            return tapNode(n);
        }
        // An expert answers only what it knows; the others press answers at random. Leaving
        // goes through the stop panel below.
        if (expert_) return frame();
        std::vector<nb::Node> answers;
        for (auto& n : all)
            if (n.name() != "stopButton") answers.push_back(n);
        if (answers.empty()) return frame();
        tapNode(answers[static_cast<size_t>(pick(static_cast<int>(answers.size())))]);
    }

    void pauseOrResume() {
        if (h_.scene() != nb::scenes::kPlay) return randomTap();
        if (!paused()) {
            if (pick(4) == 0 && h_.shown("stopButton")) {
                ++pauses;
                tapName("stopButton");
            }
            return;
        }
        // Mostly back to the play, sometimes out of it.
        if (pick(10) < 9) {
            ++resumes;
            tapName("resumeButton");
        } else {
            tapName("quitButton");
        }
    }

    void tapByHandler(const std::string& handler) {
        for (auto& n : h_.tappables())
            if (n.object()->property("handler").toString().toStdString() == handler)
                return tapNode(n);
    }

    void widgetChange() {
        if (h_.scene() != nb::scenes::kTrainingSetup) return frame();
        ++widgetChanges;
        note("setup change");
        // Mostly short plays, so many reach the result screen; the rest are what a careless
        // thumb types.
        static const char* counts[] = {"1", "2", "3", "3", "2", "1", "4", "1", "2", "3",
                                       "20", "0", "301", "-3", "abc", "", "９", "99999999999",
                                       " 2", "300", "１２"};
        switch (pick(4)) {
            case 0: {
                nb::Node d = h_.find("formatList");
                d.setSelectedIndex(pick(4) - 1);
                break;
            }
            case 1: {
                nb::Node d = h_.find("nList");
                d.setSelectedIndex(pick(d.optionCount() + 2) - 1);
                break;
            }
            case 2: {
                nb::Node d = h_.find("speedList");
                d.setSelectedIndex(pick(5) - 1);
                break;
            }
            default:
                h_.find("questionCountInput").setInputText(counts[pick(std::size(counts))]);
        }
        h_.events();
    }

    void clockJump() {
        ++clockJumps;
        const int r = pick(10);
        note("clock " + std::to_string(r));
        if (r < 5) h_.clock().addDays(1);
        else if (r < 6) h_.clock().addDays(2);
        else if (r < 7) h_.clock().addDays(-1);
        else if (r < 8) h_.clock().addDays(365);
        else if (r < 9) h_.clock().addDays(-365);
        else h_.clock().t.hour = 23, h_.clock().t.minute = 59, h_.clock().t.second = 59;
    }

    long long rowCount(const std::string& path) { return nbtest::rowCount(path, "score"); }

    bool fail(const std::string& what) {
        std::ostringstream s;
        s << "event " << index_ << " on " << h_.scene() << ": " << what << "\nlast events:";
        for (const std::string& e : trail_) s << "\n  " << e;
        error_ = s.str();
        return false;
    }

    bool check(const std::string& before) {
        const std::string now = h_.scene();
        ++visits[now];

        int scenes = 0;
        countScenes(h_.app().window()->contentItem(), scenes);
        if (scenes != 1) return fail(std::to_string(scenes) + " scenes on screen");
        // Off the screen too: an old scene still alive would keep its directors running.
        int alive = 0;
        for (QQuickItem* i : h_.app().window()->contentItem()->findChildren<QQuickItem*>())
            if (isSceneName(i->objectName().toStdString())) ++alive;
        if (alive != 1) return fail(std::to_string(alive) + " scenes alive");
        if (!isSceneName(now)) return fail("unknown current scene '" + now + "'");

        if (!offscreen_.empty()) return fail(offscreen_);
        const float scale = h_.engine().timeScale();
        if (paused() ? scale != 0.0f : scale != 1.0f)
            return fail("time scale " + std::to_string(scale) + (paused() ? " while paused" : ""));

        if (h_.engine().failedOperations() != 0) {
            std::string last = h_.log().lines.empty() ? "" : h_.log().lines.back();
            return fail("an operation failed: " + last);
        }

        // Stored plays: one more exactly when a finished play reaches the result screen,
        // back to none only through the delete-all.
        const bool handedOver = before == nb::scenes::kPlay && now == nb::scenes::kResult;
        if (handedOver) {
            ++reached_;
            if (nb::session.flow == nb::Flow::Challenge) ++challengePlays;
            ++expectedRows_;
            const nb::Date today = h_.clock().t.date;
            // Same day: unchanged; the day after the last play: one more; a last play after
            // today (the clock moved back): kept; else a new streak.
            if (!lastPlay_) playCnt_ = 1;
            else if (lastPlay_->addDays(1) == today) ++playCnt_;
            else if (today < *lastPlay_) playCnt_ = std::max(playCnt_, 1);
            else if (!(*lastPlay_ == today)) playCnt_ = 1;
            lastPlay_ = today;
        }
        // A working copy appears once, on first use, and stays the same file from then on.
        for (auto* f : {&score_, &master_}) {
            struct stat st {};
            const bool exists = ::stat(f->path.c_str(), &st) == 0;
            if (f->inode && (!exists || st.st_ino != f->inode))
                return fail(f->path + (exists ? " was replaced" : " was deleted"));
            if (exists) f->inode = st.st_ino;
        }
        // The title screen ends a streak that two or more days have broken.
        if (now == nb::scenes::kTitle && before != now &&
            (!lastPlay_ || nb::Date::daysBetween(*lastPlay_, h_.clock().t.date) >= 2))
            playCnt_ = 0;
        const long long rows = score_.inode ? rowCount(scorePath_) : 0;
        if (rows < 0) return fail("score cannot be read");
        if (deleteTapped_ && rows == 0 && now == nb::scenes::kSettings) {
            if (expectedRows_ != 0) ++deletes_;
            expectedRows_ = 0;
            playCnt_ = 0;
            lastPlay_.reset();  // the delete forgets the last play's day too
        }
        if (rows != expectedRows_)
            return fail("score holds " + std::to_string(rows) + " rows, expected " +
                        std::to_string(expectedRows_));

        const int32_t storedCnt = nb::prefs::getInt(nb::keys::kStreakDays);
        if (storedCnt != playCnt_)
            return fail("PlayCnt " + std::to_string(storedCnt) + ", the plays give " +
                        std::to_string(playCnt_));
        const std::string storedDate = nb::prefs::getString(nb::keys::kLastPlayDate);
        if (storedDate != (lastPlay_ ? lastPlay_->toSlash() : std::string()))
            return fail("PlayDate '" + storedDate + "'");

        if (handedOver || deleteTapped_ || before != now) {
            if (!progression()) return false;
        }
        if (now == nb::scenes::kTrainingSetup && !offeredNs()) return false;
        return true;
    }

    // Cleared levels and unlocked values follow from the stored challenge plays, and back.
    bool progression() {
        if (!master_.inode) return true;  // not made yet: nothing cleared, nothing unlocked
        auto levels = nbtest::rawColumns(masterPath_, "challenge_master",
                                         "MODE, LEVEL, N, SPEED, QUIZNUM, OKLINE, CLEAR");
        auto release = nbtest::rawColumns(masterPath_, "release_master", "MODE, LEVEL, RELEASE",
                                          "RELEASE_KBN = 0");
        nbtest::RawTable plays;
        if (score_.inode)
            plays = nbtest::rawColumns(scorePath_, "score", "mode, n, speed, quiz_num_all, ok_cnt",
                                       "fc = 2");
        for (auto* t : {&levels, &release, &plays})
            if (!t->error.empty()) return fail("progression read: " + t->error);
        rowsChecked_ += static_cast<long>(levels.rows.size() + release.rows.size() + plays.rows.size());

        std::set<std::pair<int, int>> cleared;
        long clearedNow = 0;
        for (auto& r : levels.rows) {
            for (auto& v : r)
                if (!v) return fail("a challenge_master value is NULL");
            const Level l{std::stoi(*r[0]), std::stoi(*r[1]), std::stoi(*r[2]),
                          std::stoi(*r[3]), std::stoi(*r[4]), std::stoi(*r[5])};
            bool earned = false;
            for (auto& p : plays.rows)
                earned = earned || (std::stoi(*p[0]) == l.mode && std::stoi(*p[1]) == l.n &&
                                    std::stoi(*p[2]) == l.speed && std::stoi(*p[3]) == l.quiz &&
                                    std::stoi(*p[4]) >= l.okline);
            const bool isClear = *r[6] == "1";
            if (isClear != earned)
                return fail("level " + *r[1] + " of format " + *r[0] + (isClear ? " cleared" : " not cleared") +
                            " against the stored plays");
            if (isClear) {
                cleared.insert({l.mode, l.level});
                ++clearedNow;
            }
        }
        maxCleared_ = std::max(maxCleared_, clearedNow);
        for (auto& r : release.rows) {
            const int mode = std::stoi(*r[0]), level = std::stoi(*r[1]);
            const bool unlocked = *r[2] == "1";
            const bool due = level == 0 || cleared.count({mode, level});
            if (unlocked != due)
                return fail("release row of level " + *r[1] + " format " + *r[0] +
                            (unlocked ? " unlocked" : " locked") + " against the cleared levels");
        }
        unlocked_.clear();
        auto values = nbtest::rawColumns(masterPath_, "release_master", "MODE, RELEASE_VALUE",
                                         "RELEASE_KBN = 0 and RELEASE = 1", "RELEASE_VALUE");
        for (auto& r : values.rows) unlocked_[std::stoi(*r[0])].push_back(*r[1]);
        return true;
    }

    // The training setup offers exactly the unlocked N values of the chosen format.
    bool offeredNs() {
        nb::Node format = h_.find("formatList");
        nb::Node n = h_.find("nList");
        if (!format || !n) return fail("training setup without its drop-downs");
        const auto& want = unlocked_[format.selectedIndex()];
        std::vector<std::string> got;
        for (int i = 0; i < n.optionCount(); ++i) got.push_back(n.optionText(i));
        if (got != want)
            return fail("N list of format " + std::to_string(format.selectedIndex()) +
                        " holds " + std::to_string(got.size()) + " values, " +
                        std::to_string(want.size()) + " are unlocked");
        return true;
    }

    nbtest::Harness& h_;
    std::mt19937 rng_;
    std::string scorePath_, masterPath_;
    struct WorkingCopy {
        std::string path;
        ino_t inode = 0;
    } score_, master_;
    std::string error_;
    std::string lastScene_;
    std::deque<std::string> trail_;
    std::string offscreen_;
    long index_ = 0;
    bool expert_ = false;
    bool deleteTapped_ = false;
    long reached_ = 0;
    long long expectedRows_ = 0;
    int32_t playCnt_ = 0;
    std::optional<nb::Date> lastPlay_;
    long rowsChecked_ = 0;
    long deletes_ = 0;
    long maxCleared_ = 0;
    std::map<int, std::vector<std::string>> unlocked_;
};

long peakMegabytes() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

TEST(Monkey, RandomPlayKeepsRecordsAndScenesConsistent) {
    const long events = envNumber("NBACK_MONKEY_EVENTS", 20000);
    const unsigned seed = static_cast<unsigned>(envNumber("NBACK_MONKEY_SEED", 20260315));
    nbtest::Harness h;
    h.clock().set(2026, 3, 15, 9, 0, 0);
    h.load(nb::scenes::kTitle);
    h.run(0.5f);

    Monkey m(h, seed);
    long done = 0;
    for (; done < events; ++done)
        if (!m.step(done)) break;
    ASSERT_EQ(done, events) << m.error() << " (seed " << seed << ")";
    ASSERT_TRUE(m.finalChecks()) << m.error() << " (seed " << seed << ")";

    std::ostringstream visits;
    for (auto& [scene, n] : m.visits) visits << " " << scene << "=" << n;
    std::cout << "monkey: " << events << " events, seed " << seed << ", " << m.plays()
              << " plays stored (" << m.challengePlays << " challenge), " << m.deletes() << " delete-alls, up to " << m.clears()
              << " levels cleared at once, " << m.rowsChecked() << " rows checked, "
              << m.taps << " taps, " << m.longFrames << " long frames, " << m.pauses
              << " pauses, " << m.resumes << " resumes, " << m.clockJumps << " clock jumps, "
              << m.widgetChanges << " setup changes, peak memory " << peakMegabytes()
              << " MB\n  scene-events:" << visits.str() << "\n";
    // A run that never finished a play, or never reached the screens around it, proves little.
    EXPECT_GT(m.plays(), 0);
    EXPECT_GE(m.visits.size(), 10u) << visits.str();
}

}  // namespace
