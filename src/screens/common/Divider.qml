import QtQuick
import NBack

// A rule between rows: two canvas units, never thinner than one window pixel.
Rectangle {
    height: Math.max(2, CanvasScale.hairline)
    color: Theme.line
}
