#pragma once
// The totals screen ("TotalsScene"): play time, questions and plays over every stored play,
// the average time per day played, and the way into the ranking, graph and calendar.

#include <cstdint>

#include "platform/engine.h"

namespace nb {

class TotalsDirector : public Component {
public:
    void start() override;

    void back();
    void openRanking();
    void openGraph();
    void openCalendar();
    void askExportFile();  // the save dialog; a cancelled one does nothing
    void exportToChosenFile();

    int32_t totalPlaySeconds = 0;
    int32_t totalQuestions = 0;
    int32_t playCount = 0;

private:
    Node totalPlayTimeText_;
    Node totalQuestionsText_;
    Node playCountText_;
    Node averagePerDayText_;
    Node exportDialog_;
};

}  // namespace nb
