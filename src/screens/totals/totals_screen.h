#pragma once
// The totals screen ("TotalsScene"): play time, questions and plays over every stored play,
// the average time per day played, and the way into the ranking, graph and calendar; the
// export of the play history to the file the save dialog gave.

#include <QString>

#include "platform/screen_model.h"

namespace nb {

class TotalsScreen : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the engine makes each screen's model")
    Q_PROPERTY(QString totalPlayTime READ totalPlayTime NOTIFY figuresChanged)
    Q_PROPERTY(QString totalQuestions READ totalQuestions NOTIFY figuresChanged)
    Q_PROPERTY(QString playCount READ playCount NOTIFY figuresChanged)
    Q_PROPERTY(QString averagePerDay READ averagePerDay NOTIFY figuresChanged)
public:
    void start() override;

    Q_INVOKABLE void back();
    Q_INVOKABLE void openRanking();
    Q_INVOKABLE void openGraph();
    Q_INVOKABLE void openCalendar();
    // A failure raises the record notice on this screen.
    Q_INVOKABLE void exportTo(const QString& file);

    QString totalPlayTime() const { return totalPlayTime_; }
    QString totalQuestions() const { return totalQuestions_; }
    QString playCount() const { return playCount_; }
    QString averagePerDay() const { return averagePerDay_; }

signals:
    void figuresChanged();

private:
    QString totalPlayTime_ = "00:00:00";
    QString totalQuestions_;
    QString playCount_;
    QString averagePerDay_ = "00:00:00";
};

}  // namespace nb
