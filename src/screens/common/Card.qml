import QtQuick
import NBack

// The raised card that groups a screen's content.
Rectangle {
    radius: Theme.radius
    color: Theme.surface
    border.color: Theme.line
    border.width: 3
}
