// The play screen's list of tiles and marks: each row goes on the first frame its summed
// time is strictly greater than its lifetime, and the others keep their rows (the layout's
// objects of them stay) in the order they appeared.
#include <gtest/gtest.h>

#include <QObject>
#include <string>
#include <vector>

#include "screens/play/effect_timers.h"

namespace {

std::vector<std::string> kinds(const nb::EffectList& list) {
    std::vector<std::string> out;
    for (int r = 0; r < list.rowCount(); ++r)
        out.push_back(list.data(list.index(r), nb::EffectList::KindRole).toString().toStdString());
    return out;
}

TEST(PlayEffects, EachGoesAfterItsLifetimeWhileTheOthersKeepTheirRowsInOrder) {
    nb::EffectList list;
    int resets = 0;
    QObject::connect(&list, &QAbstractItemModel::modelReset, [&] { ++resets; });

    // Quarter seconds sum exactly: a sum that lands on a lifetime keeps its row.
    list.add("tile", "NUM_4", 330, 200, nb::kTileLifetime);
    list.advance(0.25f);
    list.add("okMark", "MARK_OK", 0, 530, nb::kOkMarkLifetime);
    list.add("ngMark", "MARK_NG", -330, -130, nb::kNgMarkLifetime);
    list.advance(0.25f);  // tile 0.5, marks 0.25
    EXPECT_EQ(kinds(list), (std::vector<std::string>{"tile", "okMark", "ngMark"}));
    list.advance(0.25f);  // tile 0.75, OK mark 0.5 (its lifetime), NG mark 0.5 > 0.3
    EXPECT_EQ(kinds(list), (std::vector<std::string>{"tile", "okMark"}));
    list.advance(0.25f);  // tile 1.0 (its lifetime), OK mark 0.75
    EXPECT_EQ(kinds(list), (std::vector<std::string>{"tile"}));
    EXPECT_EQ(list.data(list.index(0), nb::EffectList::PictureRole).toString(), "NUM_4");
    EXPECT_EQ(list.data(list.index(0), nb::EffectList::CellXRole).toFloat(), 330.0f);
    EXPECT_EQ(list.data(list.index(0), nb::EffectList::CellYRole).toFloat(), 200.0f);
    list.advance(0.001f);
    EXPECT_EQ(list.rowCount(), 0);

    // Two that pass their lifetime on one frame both go on it.
    list.add("okMark", "MARK_OK", 0, 0, nb::kOkMarkLifetime);
    list.add("okMark", "MARK_OK", 330, 0, nb::kOkMarkLifetime);
    list.add("tile", "NUM_1", 0, 0, nb::kTileLifetime);
    list.advance(0.5f);
    EXPECT_EQ(list.rowCount(), 3);
    list.advance(0.001f);
    EXPECT_EQ(kinds(list), (std::vector<std::string>{"tile"}));
    EXPECT_EQ(resets, 0) << "rows come and go one by one, so the shown ones stay";
}

}  // namespace
