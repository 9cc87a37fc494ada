#pragma once
// What layouts see of the window as the singleton Game: the first frame, full screen, and
// whether the fade takes every tap.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace nb {

class SceneBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Game)
    QML_SINGLETON
    // Set once the app's first frame is on the screen: work that can wait waits for it.
    Q_PROPERTY(bool firstFrameShown READ firstFrameShown NOTIFY firstFrameShownChanged)
public:
    explicit SceneBridge(QObject* parent = nullptr) : QObject(parent) {}
    bool firstFrameShown() const { return firstFrameShown_; }
    void setFirstFrameShown() {
        if (firstFrameShown_) return;
        firstFrameShown_ = true;
        emit firstFrameShownChanged();
    }
    Q_INVOKABLE void toggleFullScreen();
    // A press by key is ignored while the fade takes every tap, as a tap would be.
    Q_INVOKABLE bool inputBlocked() const;

    // The window's bridge, the one its layouts see as Game.
    static SceneBridge* create(QQmlEngine*, QJSEngine*);
    static inline SceneBridge* current = nullptr;

signals:
    void fullScreenRequested();
    void firstFrameShownChanged();

private:
    bool firstFrameShown_ = false;
};

}  // namespace nb
