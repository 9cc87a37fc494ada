#pragma once
// A screen's model: what its layout shows, as properties, and what the player does, as
// invokables. The engine makes one for each visit of its scene and hands it to the layout as
// its required property `screen`; start() runs once the layout exists, frame(dt) every frame
// with the scaled frame time. Each start, frame and action is one operation of the engine.

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nb {

class ScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the engine makes each screen's model")
public:
    using QObject::QObject;
    virtual void start() {}
    virtual void frame(float dt) {}

protected:
    // One player action as one operation: a record failure becomes the notice, a scene change
    // it asks for happens after the event. Ignored once this screen is no longer shown.
    void act(const char* what, const std::function<void()>& action);
};

using ScreenFactory = std::function<std::unique_ptr<ScreenModel>()>;

// Screens register their model by scene name.
class ScreenRegistry {
public:
    static bool add(const std::string& scene, ScreenFactory make);
    static const ScreenFactory* find(const std::string& scene);
    static std::vector<std::string> names();
};

#define NB_REGISTER_SCREEN(name, Type)                                                   \
    static const bool NB_SCREEN_CONCAT(nb_screen_reg_, __LINE__) = ::nb::ScreenRegistry::add( \
        name, [] { return std::unique_ptr<::nb::ScreenModel>(new Type()); })
#define NB_SCREEN_CONCAT2(a, b) a##b
#define NB_SCREEN_CONCAT(a, b) NB_SCREEN_CONCAT2(a, b)

}  // namespace nb
