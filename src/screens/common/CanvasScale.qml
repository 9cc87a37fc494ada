pragma Singleton
import QtQuick

// Window pixels and device pixels per canvas unit, set by the window; pictures are drawn at
// the size they are shown rather than at the canvas's own size.
QtObject {
    property real windowPixels: 1
    property real devicePixels: 1
    // How much smaller the shown scene draws its layout (the record notice takes room), set by
    // the scene.
    property real layoutScale: 1
    // Rounded up to steps of about 9 %: never smaller than shown, and a window being resized
    // redraws its pictures now and then, not at every pixel.
    // The canvas units of one window pixel, rounded up: the least a line may be, since the
    // software renderer fills only the pixels whose centres a line covers, and a thinner line
    // falling between two centres would not show at all.
    readonly property int hairline: Math.ceil(1 / Math.max(windowPixels, 1 / 64) - 1e-6)
    readonly property real pictureScale: Math.pow(2, Math.ceil(Math.log2(Math.max(devicePixels, 1 / 64)) * 8 - 1e-6) / 8)
}
