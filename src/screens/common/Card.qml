import QtQuick
import NBack

// The raised card that groups a screen's content.
RoundedBox {
    radius: Theme.radius
    color: Theme.surface
    borderColor: Theme.line
    borderWidth: 3
}
