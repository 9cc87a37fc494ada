#pragma once
// The level browser of challenge mode ("ChallengeLevelsScene"): the cleared levels of a
// format and the next one to clear, one at a time, stepping left and right, and the start of
// a play of the level shown.

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/memtable.h"
#include "platform/screen_model.h"

namespace nb {

class ChallengeLevelsScreen : public ScreenModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the engine makes each screen's model")
    Q_PROPERTY(QString level READ level NOTIFY levelChanged)
    Q_PROPERTY(QString format READ format NOTIFY levelChanged)
    Q_PROPERTY(QString n READ n NOTIFY levelChanged)
    Q_PROPERTY(QString questionCount READ questionCount NOTIFY levelChanged)
    Q_PROPERTY(QString speed READ speed NOTIFY levelChanged)
    Q_PROPERTY(QString okLine READ okLine NOTIFY levelChanged)
    Q_PROPERTY(bool cleared READ cleared NOTIFY levelChanged)
    // The arrows lead only to levels still locked: the one open level is not cleared yet and
    // later levels exist. They then show a lock, and a press says why nothing else shows.
    Q_PROPERTY(bool stepsLocked READ stepsLocked NOTIFY levelChanged)
    Q_PROPERTY(QString lockedReason READ lockedReason NOTIFY lockedReasonChanged)
public:
    ChallengeLevelsScreen();
    void start() override;

    Q_INVOKABLE void previousLevel();
    Q_INVOKABLE void nextLevel();
    Q_INVOKABLE void startLevel();
    Q_INVOKABLE void back();

    QString level() const { return level_; }
    QString format() const { return format_; }
    QString n() const { return n_; }
    QString questionCount() const { return questionCount_; }
    QString speed() const { return speed_; }
    QString okLine() const { return okLine_; }
    bool cleared() const { return cleared_; }
    bool stepsLocked() const { return stepsLocked_; }
    QString lockedReason() const { return lockedReason_; }

signals:
    void levelChanged();
    void lockedReasonChanged();

private:
    void showLevel();
    void showLevelAtIndex();
    void tellLocked();

    int32_t levelIndex_ = 0;
    int32_t levelCount_ = 0;
    MemTable levels_;
    std::vector<MemRow> shownRows_;  // the level shown: one row, or none for a format without levels
    std::string masterPath_;

    QString level_, format_, n_, questionCount_, speed_, okLine_;
    bool cleared_ = true;  // the mark shows until a level says otherwise
    int32_t lastLevel_ = 0;  // the format's highest level, open or not
    bool stepsLocked_ = false;
    QString lockedReason_;
};

}  // namespace nb
