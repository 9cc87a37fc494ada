#pragma once
// The frame clock as layouts see it (the singleton FrameClock): every frame's time in seconds,
// scaled by the time scale, for motion that must follow the frames the game steps, as the blink
// does: a check or a picture after N frames sees the same phase on any machine.

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace nb {

class FrameClock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static FrameClock& instance();
    static FrameClock* create(QQmlEngine*, QJSEngine*) { return &instance(); }

signals:
    void advanced(double seconds);

private:
    FrameClock() = default;
};

}  // namespace nb
