import QtQuick
import NBack

// A rule between rows: two canvas units, but never thinner than one window pixel. The software
// renderer fills whole pixels whose centres the line covers, so a line of 0.76 pixels (a
// 1366 x 768 screen's window) that falls between two centres would not show at all.
Rectangle {
    height: Math.max(2, Math.ceil(1 / CanvasScale.windowPixels))
    color: Theme.line
}
