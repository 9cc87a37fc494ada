#pragma once
// The ranking ("RankingScene"): the ten best stored plays of one setting by percentage,
// count or combo, with a blinking marker on plays not yet seen in the training flow.

#include <QString>
#include <QVariantList>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/screen_model.h"
#include "records/sqlite_database.h"
#include "state/session.h"

namespace nb {

class RankingScreen : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the engine makes each screen's model")
    Q_PROPERTY(QString settingText READ settingText NOTIFY settingChanged)
    Q_PROPERTY(QString orderImage READ orderImage NOTIFY rankingChanged)
    // Always kRows rows, each {rank, score, date, marked}; rows past the ranking are empty.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rankingChanged)
    // The lowest marked row, whose marker blinks; -1 when no row is marked.
    Q_PROPERTY(int blinkingRow READ blinkingRow NOTIFY rankingChanged)
    // The setting has no stored play: the rows are empty because there is nothing to rank,
    // not because the records could not be read.
    Q_PROPERTY(bool noPlays READ noPlays NOTIFY rankingChanged)
    // The way out shown (Back from the totals, Next elsewhere) and whether it blinks.
    Q_PROPERTY(bool backShown READ backShown NOTIFY settingChanged)
    Q_PROPERTY(bool wayOutBlinks READ wayOutBlinks NOTIFY settingChanged)
public:
    enum class Order { Percent, Count, Combo };
    static constexpr int kRows = 10;

    struct Row {
        std::string rank, score, date;
        bool marked = false;
    };

    void start() override;

    Q_INVOKABLE void changeOrder();
    // Next and Back are one way out; the flow decides where it leads.
    Q_INVOKABLE void leave();

    void showRanking(Order order, PlayFormat format, int32_t n, Speed speed, int32_t questionCount);

    QString settingText() const { return settingText_; }
    QString orderImage() const;
    QVariantList rows() const;
    int blinkingRow() const;
    bool noPlays() const { return noPlays_; }
    bool backShown() const { return backShown_; }
    bool wayOutBlinks() const { return wayOutBlinks_; }
    Order order() const { return order_; }

    static constexpr const char* kPercentImage = "PER";
    static constexpr const char* kCountImage = "CNT";
    static constexpr const char* kComboImage = "COMBO";

signals:
    void settingChanged();
    void rankingChanged();

private:
    Order order_ = Order::Percent;
    PlayFormat format_ = PlayFormat::Number;
    int32_t n_ = 1;
    Speed speed_ = Speed::High;
    int32_t questionCount_ = 1;

    std::array<Row, kRows> rows_{};
    std::unique_ptr<SqliteDatabase> database_;
    QString settingText_;
    bool noPlays_ = false;
    bool backShown_ = false;
    bool wayOutBlinks_ = false;
};

}  // namespace nb
