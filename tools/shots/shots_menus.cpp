// Title screen with its panels and the gate, training setup with its messages, challenge screens.
#include "fake_ads.h"
#include "platform/services.h"
#include "records/sqlite_database.h"
#include "shots.h"
#include "state/global.h"
#include "state/pref_keys.h"

namespace {

void someHistory(nbtest::Harness& h) {
    h.clock().set(2026, 3, 15, 19, 30);
    nb::SqliteDatabase db("nback.db");
    for (auto [day, secs] : {std::pair{20260312, 610}, {20260313, 845}, {20260314, 1320}, {20260315, 455}})
        db.ExecuteNonQuery("insert into score (pday, ptime) values (" + std::to_string(day) + ", " +
                           std::to_string(secs) + ");");
    nb::prefs::setString(nb::keys::PlayDate, "2026/03/15");
    nb::prefs::setInt(nb::keys::PlayCnt, 4);
}

void title(nbtest::Harness& h) {
    someHistory(h);
    h.load("TitleScene");
    h.run(0.5f);
    // Hold the blink at full strength so the picture shows the streak.
    h.find("keizoku").setColor(nb::Color{1.0f, 0.784f, 0.341f, 1.0f});
}

void clear(int mode, int upTo) {
    nb::SqliteDatabase db("nBackMaster.db");
    db.ExecuteNonQuery("update challenge_master set CLEAR = 1 where MODE = " + std::to_string(mode) +
                       " and LEVEL <= " + std::to_string(upTo) + ";");
    db.ExecuteNonQuery("update release_master set RELEASE = 1 where MODE = " + std::to_string(mode) +
                       " and RELEASE_KBN = 0 and RELEASE_VALUE <= " + std::to_string(upTo / 2 + 1) + ";");
}

void levelSel(nbtest::Harness& h, int route) {
    nb::global::int_level_kbn = route;
    clear(0, 6);
    nb::prefs::setInt(nb::keys::First, 1);
    nb::prefs::setInt(nb::keys::PlayN, 2);
    nb::prefs::setInt(nb::keys::PlayQuizNum, 20);
    nb::prefs::setInt(nb::keys::PlaySpeed, 1);
    h.load("LevelSelScene");
    h.run(0.3f);
}

}  // namespace

NB_SHOT("TitleScene", [](nbtest::Harness& h) { title(h); });
NB_SHOT("TitleScene-TrExp", [](nbtest::Harness& h) {
    title(h);
    h.tap("TrExpBtn");
    h.run(0.1f);
});
NB_SHOT("TitleScene-ChExp", [](nbtest::Harness& h) {
    title(h);
    h.tap("ChExpBtn");
    h.run(0.1f);
});
NB_SHOT("TitleScene-gate", [](nbtest::Harness& h) {
    nbtest::FakeAdsScope ads;
    nb::prefs::setString(nb::keys::dairy_reward_flg, "0");
    nb::prefs::setString(nb::keys::dairy_reward_date, "20260315");
    title(h);
    h.tap("ChallengeModeBtn");
    h.run(0.1f);
});

NB_SHOT("LevelSelScene", [](nbtest::Harness& h) { levelSel(h, nb::global::LEVEL_SEL_FREE); });
NB_SHOT("LevelSelScene-display", [](nbtest::Harness& h) { levelSel(h, nb::global::LEVEL_SEL_RANKING); });
NB_SHOT("LevelSelScene-quizmsg", [](nbtest::Harness& h) {
    levelSel(h, nb::global::LEVEL_SEL_FREE);
    h.find("Inp_quiz_num").setInputText("301");
    h.tap("StartBtn");
    h.run(0.1f);
});
NB_SHOT("LevelSelScene-semsg", [](nbtest::Harness& h) {
    nb::prefs::setString(nb::keys::sebgm_flg, "0");
    levelSel(h, nb::global::LEVEL_SEL_FREE);
    h.find("DPD_format").setSelectedIndex(1);
    h.tap("StartBtn");
    h.run(0.1f);
});
NB_SHOT("LevelSelScene-NExp", [](nbtest::Harness& h) {
    levelSel(h, nb::global::LEVEL_SEL_FREE);
    h.tap("NExpBtn");
    h.run(0.1f);
});

NB_SHOT("ChallengeScene-semsg", [](nbtest::Harness& h) {
    nb::prefs::setString(nb::keys::sebgm_flg, "0");
    h.load("ChallengeScene");
    h.run(0.2f);
    h.tap("SeBtn");
    h.run(0.1f);
});

NB_SHOT("CLevScene", [](nbtest::Harness& h) {
    clear(0, 4);
    nb::global::int_gamefomat = 0;
    h.load("CLevScene");
    h.run(0.3f);
});
NB_SHOT("CLevScene-cleared", [](nbtest::Harness& h) {
    clear(1, 11);
    nb::global::int_gamefomat = 1;
    h.load("CLevScene");
    h.run(0.2f);
    h.tap("LeftBtn");
    h.run(0.1f);
});
NB_SHOT("LevelSelScene-Nlist", [](nbtest::Harness& h) {
    levelSel(h, nb::global::LEVEL_SEL_FREE);
    h.tap("DPD_N");
    h.run(0.5f);
});
