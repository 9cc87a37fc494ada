#pragma once
// Platform-only helpers shared by the node, the engine and the app.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine.h"

namespace nb {

// Owns one component; a child of the object that carries it, so it dies with that object.
class ComponentHolder : public QObject {
    Q_OBJECT
public:
    ComponentHolder(std::unique_ptr<Component> c, QObject* parent);
    ~ComponentHolder() override;
    std::unique_ptr<Component> component;
};

bool imageResourceExists(const std::string& name);
QString imageUrl(const std::string& name);

}  // namespace nb
