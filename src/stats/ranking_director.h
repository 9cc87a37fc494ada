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

namespace nb {

class RankingDirector : public Component {
public:
    static constexpr int32_t CNS_RANK_PER = 0;
    static constexpr int32_t CNS_RANK_CNT = 1;
    static constexpr int32_t CNS_RANK_COMBO = 2;
    static constexpr int kRows = 10;

    void start() override;
    void update(float dt) override;

    void display_rank(int32_t int_rankbtn_flg, int32_t int_mode, int32_t int_n, int32_t int_speed,
                      int32_t int_quiz_num_all);
    std::pair<float, Color> GetAlphaColor(float time, Color color, float dt) const;
    void ScoreBtnDown();
    void NextBtnDown();
    void chage_button_image(const std::string& btn_obj, const std::string& T2D_image);

    int32_t int_rankbtn_flg = CNS_RANK_PER;
    int32_t int_mode = 0;
    int32_t int_n = 1;
    int32_t int_speed = 0;
    int32_t int_quiz_num_all = 1;
    std::unique_ptr<SqliteDatabase> sqlDB;

    static constexpr const char* T2D_PER = "PER";
    static constexpr const char* T2D_CNT = "CNT";
    static constexpr const char* T2D_COMBO = "COMBO";

    Node Next_Img;
    Node image_new;
    float new_time = 0;
    float next_time = 0;
    float speed = 1;

private:
    struct RowNodes {
        Node rank, score, date, isNew;
    };
    std::array<RowNodes, kRows> rows_;
};

}  // namespace nb
