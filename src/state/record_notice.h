#pragma once
// The notice that tells the player a record could not be read or written: a sheet at the foot
// of whatever screen met the failure, above its panels and under the fade, with the screen drawn
// smaller above it. It takes taps only on itself (a tap closes it), so every control keeps
// working while it shows. Each kind of failure is told once per screen visit; the engine's
// operation boundary raises it.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <set>
#include <string>

#include "platform/record_failure.h"

class QQmlEngine;
class QJSEngine;

namespace nb {

// Layouts see it as the singleton RecordNoticeModel; each scene's base shows its card.
class RecordNotice : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(RecordNoticeModel)
    QML_SINGLETON
    Q_PROPERTY(bool told READ told NOTIFY changed)  // on this visit: the card exists
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString heading READ headingShown NOTIFY changed)
    Q_PROPERTY(QString text READ textShown NOTIFY changed)
public:
    // Shows the text of this kind on the current screen, unless this visit told it already.
    static void tell(const RecordError& error);
    Q_INVOKABLE void close();
    static void newVisit();  // a new screen has told nothing yet

    static std::string heading(bool japanese);
    static std::string heading(RecordFailure kind, bool japanese);  // the sound's own
    // What happened in plain words and what the player can do; path may be empty. `count`
    // is the number of plays left out (ImpossiblePlays only).
    static std::string message(RecordFailure kind, const std::string& path, bool japanese,
                               int64_t count = 0);

    static RecordNotice& instance();
    static RecordNotice* create(QQmlEngine*, QJSEngine*) { return &instance(); }
    bool told() const { return !told_.empty(); }
    bool shown() const { return shown_; }
    QString headingShown() const { return heading_; }
    QString textShown() const { return text_; }

signals:
    void changed();

private:
    RecordNotice() = default;
    std::set<RecordFailure> told_;
    bool shown_ = false;
    QString heading_;
    QString text_;
};

}  // namespace nb
