// The desktop has no ad network: no state of the tour shows a word about advertisements or
// videos, in any language, and the states that do are only those of a platform with one.
#include <QQuickItem>
#include <QQuickView>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads.h"
#include "shots.h"
#include "tour_window.h"

namespace {

// Whole words, any case: "ad" and "ads", "advert..." and "video..." (not "load" or "header").
const QRegularExpression kAdWords(QStringLiteral("\\b(ads?|advert\\w*|videos?)\\b|広告|動画"),
                                  QRegularExpression::CaseInsensitiveOption);

void shownTexts(QQuickItem* it, std::vector<QString>& out) {
    if (!it->isVisible() || it->opacity() <= 0.0) return;
    if (it->inherits("QQuickText") || it->inherits("QQuickTextInput") || it->inherits("QQuickTextEdit"))
        out.push_back(it->property("text").toString());
    for (QQuickItem* k : it->childItems()) shownTexts(k, out);
}

std::vector<std::string> adTalk(const nbshots::ShotFn& fn, const char* lang) {
    nbtest::Harness h(nbtest::tourWindow(lang));
    fn(h);
    h.events();
    std::vector<QString> texts;
    QQuickView* view = h.app().window();
    shownTexts(view->contentItem(), texts);
    std::vector<std::string> out;
    for (const QString& t : texts)
        if (kAdWords.match(t).hasMatch()) out.push_back(t.toStdString());
    return out;
}

TEST(LookNoAds, TheWordsAreFoundWhereTheyAre) {
    for (const char* t : {"watch the ads video", "Ad", "VIDEO ADS", "an advertisement", "一部広告あり", "動画視聴"})
        EXPECT_TRUE(kAdWords.match(QString::fromUtf8(t)).hasMatch()) << t;
    for (const char* t : {"Loading", "Header", "Adding", "ready", "Advance", "Average Play Time"})
        EXPECT_FALSE(kAdWords.match(QString::fromUtf8(t)).hasMatch()) << t;
}

TEST(LookNoAds, NoStateOfTheDesktopSpeaksOfAdvertisements) {
    ASSERT_FALSE(nb::ads::hasAdNetwork()) << "the tour runs on the shipped ad layer";
    const auto tour = nbshots::tour();
    const auto withAds = nbshots::statesWithAdNetwork();
    for (const std::string& name : withAds) EXPECT_TRUE(tour.count(name)) << name;
    for (const char* lang : {"en", "ja"}) {
        for (auto& [name, fn] : tour) {
            if (withAds.count(name)) continue;
            std::string said;
            for (const std::string& t : adTalk(fn, lang)) said += " \"" + t + "\"";
            EXPECT_TRUE(said.empty()) << lang << "/" << name << ":" << said;
            EXPECT_FALSE(nb::ads::hasAdNetwork()) << lang << "/" << name << " left an ad network installed";
        }
    }
}

// The other side: with a network the same states do speak of them, so the search above looks
// at the texts where they would be.
TEST(LookNoAds, ThePhoneStatesShowTheirWordsOnAdvertisements) {
    const auto tour = nbshots::tour();
    for (const char* lang : {"en", "ja"})
        for (const char* name : {"TitleScene-challengeGate", "TitleScene-challengeHelp-adNetwork",
                                 "TitleScene-trainingHelp-adNetwork"}) {
            ASSERT_TRUE(tour.count(name)) << name;
            EXPECT_FALSE(adTalk(tour.at(name), lang).empty()) << lang << "/" << name;
        }
}

}  // namespace
