// The typefaces the game carries: every character its texts hold is in them, and the texts
// are set in them, in both languages.
#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QRawFont>
#include <QResource>
#include <QSet>
#include <QString>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "harness.h"
#include "platform/fonts.h"

namespace {

// Every character of the layouts, the code, the translations and the packaged records, with the
// files it is in; and the accented letters of the tour's pseudo-language.
std::map<char32_t, std::string> sourceCharacters() {
    // emplace keeps the first entry, so a character is reported with one file, whichever the
    // directory walk met first.
    std::map<char32_t, std::string> found;
    for (const char* dir : {"src", "data", "i18n"}) {
        for (const auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(NBACK_SOURCE_DIR) / dir)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".qml" && ext != ".cpp" && ext != ".h" && ext != ".sql" && ext != ".ts")) continue;
            // Files are read whole, so a character that occurs only in a source comment must be in
            // the faces too.
            std::ifstream in(e.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // Converted to UCS-4 so that a character outside the basic plane counts as one, not as
            // two surrogates. Control characters and the line and paragraph separators need no
            // glyph.
            for (char32_t c : QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toUcs4())
                if (c >= 0x20 && c != 0x7F && c != 0x2028 && c != 0x2029) found.emplace(c, e.path().filename().string());
        }
    }
    for (char32_t c : QStringLiteral("\u00e1\u00e9\u00ed\u00f3\u00fa\u00fd\u00e7\u00f1\u00c1\u00c9\u00cd\u00d3\u00da\u00dd\u00c7\u00d1~").toUcs4())
        found.emplace(c, "tools/pseudo_ts.py");
    return found;
}

}  // namespace

TEST(Fonts, EveryCharacterOfTheTextsIsInEachCarriedFace) {
    nbtest::Harness h;  // the application object and the registered faces
    const std::map<char32_t, std::string> used = sourceCharacters();
    // Printable ASCII has only 95 characters, so more than 200 proves that other scripts were
    // found; with few or no files read, the loop below would pass without checking much.
    ASSERT_GT(used.size(), 200u);  // the Japanese texts were read
    for (const QString& path : nb::gameFontFiles()) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        // A raw font answers for this one file alone, with no fallback to another face, so each
        // face must hold the whole set. The size has no bearing on which characters it supports.
        const QRawFont face(f.readAll(), 40);
        ASSERT_TRUE(face.isValid()) << path.toStdString();
        // Collected first, so that one failure lists all the characters a face lacks.
        std::string missing;
        for (const auto& [c, file] : used)
            if (!face.supportsCharacter(uint(c)))
                missing.append(" ").append(QString::fromUcs4(&c, 1).toStdString()).append(" (").append(file).append(")");
        EXPECT_TRUE(missing.empty()) << path.toStdString() << " lacks" << missing
                                     << "; run tools/subset_fonts.py";
    }
}

TEST(Fonts, TheFacesAreStoredUncompressedAndRegisteredOnce) {
    nbtest::Harness h;
    for (const QString& path : nb::gameFontFiles()) {
        const QResource res(path);
        ASSERT_TRUE(res.isValid()) << path.toStdString();
        EXPECT_EQ(res.compressionAlgorithm(), QResource::NoCompression) << path.toStdString();
    }
    // The harness has already registered the faces, so a further call returns an empty result.
    EXPECT_TRUE(nb::loadGameFonts().isEmpty());
}

// The parameter is true for Japanese, false for English.
class FontsInUse : public ::testing::TestWithParam<bool> {};

TEST_P(FontsInUse, TheTitlesTextsAreSetInTheCarriedFaces) {
    nbtest::HarnessOptions o;
    o.lang = GetParam() ? "ja" : "en";
    nbtest::Harness h(o);
    h.load("TitleScene");
    struct Case {
        const char* object;
        QString family;
        bool bold;
    };
    for (const Case& c : {Case{"streakText", nb::kGameFontFamily, true},
                          Case{"todayPlayTimeText", nb::kGameMonoFontFamily, false}}) {
        const QFont font = h.find(c.object).object()->property("font").value<QFont>();
        // QFont repeats what was asked for; QFontInfo tells what was matched, so a silent fallback
        // to a system face is caught here.
        const QFontInfo info(font);
        EXPECT_EQ(info.family().toStdString(), c.family.toStdString()) << c.object;
        EXPECT_EQ(info.bold(), c.bold) << c.object;
    }
}

// The suffix names the language in the test's name, instead of a bare index.
INSTANTIATE_TEST_SUITE_P(BothLanguages, FontsInUse, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Japanese" : "English"; });
