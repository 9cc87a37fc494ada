#pragma once
// The ranking ("RankingScene"): the ten best stored plays of one setting by percentage,
// count or combo, with a blinking marker on plays not yet seen in the training flow.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine.h"
#include "records/sqlite_database.h"
#include "state/session.h"

namespace nb {

class RankingDirector : public Component {
public:
    enum class Order { Percent, Count, Combo };
    static constexpr int kRows = 10;

    void start() override;
    void update(float dt) override;

    void showRanking(Order order, PlayFormat format, int32_t n, Speed speed, int32_t questionCount);
    std::pair<float, Color> blinkFrame(float phase, Color color, float dt) const;
    void changeOrder();
    // Next and Back are one way out; the flow decides where it leads.
    void leave();
    void setButtonImage(const std::string& button, const std::string& image);

    Order order = Order::Percent;
    PlayFormat format = PlayFormat::Number;
    int32_t n = 1;
    Speed speed = Speed::High;
    int32_t questionCount = 1;

    static constexpr const char* kPercentImage = "PER";
    static constexpr const char* kCountImage = "CNT";
    static constexpr const char* kComboImage = "COMBO";

private:
    struct RowNodes {
        Node rank, score, date, newMark;
    };
    std::array<RowNodes, kRows> rows_;
    std::unique_ptr<SqliteDatabase> database_;
    Node blinkingButton_;
    Node blinkingNewMark_;
    float newMarkPhase_ = 0;
    float buttonPhase_ = 0;
    float blinkRate_ = 1;
};

}  // namespace nb
