pragma Singleton
import QtQuick

// Window pixels and device pixels per canvas unit, set by the window; pictures are drawn at
// the size they are shown rather than at the canvas's own size.
QtObject {
    property real windowPixels: 1
    property real devicePixels: 1
    // Rounded up to steps of about 9 %: never smaller than shown, and a window being resized
    // redraws its pictures now and then, not at every pixel.
    readonly property real pictureScale: Math.pow(2, Math.ceil(Math.log2(Math.max(devicePixels, 1 / 64)) * 8 - 1e-6) / 8)
}
