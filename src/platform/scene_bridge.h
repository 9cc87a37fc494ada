#pragma once
// What layouts see as `scene`: scene.call("Handler"), scene.key("Handler"), scene.lang.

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
    Q_PROPERTY(QString lang READ lang CONSTANT)
    Q_PROPERTY(bool japanese READ japanese CONSTANT)
    // Set once the app's first frame is on the screen: work that can wait waits for it.
    Q_PROPERTY(bool firstFrameShown READ firstFrameShown NOTIFY firstFrameShownChanged)
public:
    explicit SceneBridge(bool japanese, QObject* parent = nullptr)
        : QObject(parent), japanese_(japanese) {}
    QString lang() const { return japanese_ ? "ja" : "en"; }
    bool japanese() const { return japanese_; }
    bool firstFrameShown() const { return firstFrameShown_; }
    void setFirstFrameShown() {
        if (firstFrameShown_) return;
        firstFrameShown_ = true;
        emit firstFrameShownChanged();
    }
    Q_INVOKABLE void call(const QString& handler);
    Q_INVOKABLE void key(const QString& handler);  // ignored while a fade blocks input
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
    bool japanese_;
    bool firstFrameShown_ = false;
};

}  // namespace nb
