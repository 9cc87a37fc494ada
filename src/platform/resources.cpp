#include "platform/resources.h"

#include "platform/node_internal.h"
#include "platform/sound_item.h"

namespace nb::resources {

bool imageExists(const std::string& name) { return imageResourceExists(name); }
bool soundExists(const std::string& name) {
    return SoundItem::soundExists(QString::fromStdString(name));
}

}  // namespace nb::resources
