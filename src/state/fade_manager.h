#pragma once
// The fade between scenes: a black curtain on top of the current screen that takes every tap
// while it blocks. fadeOut raises its opacity over `seconds`, then switches scene; fadeIn (the
// title screen only) clears it. The values are process-wide; the curtain belongs to the screen
// it was asked for on and goes with it. Layouts see it as the singleton Fade.

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <string>

class QQmlEngine;
class QJSEngine;

namespace nb {

class FadeManager : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Fade)
    QML_SINGLETON
    // The curtain exists on this screen (asked for since it started).
    Q_PROPERTY(bool requested READ requested NOTIFY changed)
    // It takes every tap: from the request until a fade-in ends.
    Q_PROPERTY(bool blocking READ blocking NOTIFY changed)
    Q_PROPERTY(double curtainOpacity READ curtainOpacity NOTIFY changed)
public:
    static void fadeIn();
    static void fadeOut(const std::string& nextSceneName);
    static void step(float dt);  // one frame of the fade, on the frame clock

    static inline float alpha = 0.0f;
    static inline bool fadingIn = false;
    static inline bool fadingOut = false;
    static inline float seconds = 0.2f;
    static inline std::string nextScene;

    static void resetForTests();

    static FadeManager& instance();
    static FadeManager* create(QQmlEngine*, QJSEngine*) { return &instance(); }
    bool requested() const { return requested_; }
    bool blocking() const { return requested_ && blocking_; }
    double curtainOpacity() const { return shownAlpha_; }
    static void newScreen();  // a new screen starts without a curtain

signals:
    void changed();

private:
    FadeManager() = default;
    static void show(bool blocking, float alpha);
    bool requested_ = false;
    bool blocking_ = false;
    float shownAlpha_ = 0.0f;
};

// The direct switch: the next scene replaces the current one at once, without a fade.
void loadSceneDirect(const std::string& name);

}  // namespace nb
