/*
 * Looks up packaged pictures as SVG files in the Qt resources and leaves sounds to SoundItem.
 */
#include "platform/resources.h"

#include <QFile>

#include "platform/sound_item.h"

namespace nb::resources {

bool imageExists(const std::string& name) {
    return QFile::exists(":/images/" + QString::fromStdString(name) + ".svg");
}
bool soundExists(const std::string& name) {
    return SoundItem::soundExists(QString::fromStdString(name));
}

}  // namespace nb::resources
