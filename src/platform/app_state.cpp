#include "platform/app_state.h"

#include <QGuiApplication>
#include <map>

#include "platform/engine.h"

namespace nb {

namespace {
std::map<int, std::function<void()>>& listeners() {
    static std::map<int, std::function<void()>> l;
    return l;
}
int g_nextId = 1;

void connectOnce() {
    static bool connected = false;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (connected || !app) return;
    connected = true;
    // On a desktop the state turns Inactive when no window of the app has focus; on a phone
    // Suspended or Hidden when the app is sent to the background.
    QObject::connect(app, &QGuiApplication::applicationStateChanged, app,
                     [](Qt::ApplicationState s) {
                         if (s != Qt::ApplicationActive) notifyAppInactive();
                     });
}
}  // namespace

int onAppInactive(std::function<void()> fn) {
    connectOnce();
    const int id = g_nextId++;
    listeners()[id] = std::move(fn);
    return id;
}

void removeAppInactive(int id) { listeners().erase(id); }

void notifyAppInactive() {
    auto copy = listeners();
    for (auto& [id, fn] : copy)
        if (listeners().count(id)) Engine::instance().guard("app inactive", fn);
}

}  // namespace nb
