import QtQuick
import NBack

// A rounded box (fill, border and radius in canvas units) drawn at the window's own pixels.
// Under the canvas's scale the software renderer draws a rounded rectangle's corners as scaled
// pictures and its edges as fills, each rounded its own way, so at a scale like 0.38 a pixel
// row between them shows what lies behind: a nick at every corner. Unscaled, with a radius and
// border of whole pixels, corners and edges meet; the border is never thinner than one pixel.
Item {
    id: box
    property color color: "transparent"
    property real radius: 0
    property color borderColor: "transparent"
    property real borderWidth: 0
    // A box in the scene's layout is drawn as much smaller as the layout; the notice's own
    // layer stays at the canvas's size.
    property bool followsLayout: true
    Component.onCompleted: {
        for (let p = parent; p; p = p.parent) {
            if (p.objectName === "noticeLayer") {
                followsLayout = false;
                break;
            }
        }
    }

    Rectangle {
        readonly property real px: CanvasScale.windowPixels * (box.followsLayout ? CanvasScale.layoutScale : 1)
        width: Math.round(box.width * px)
        height: Math.round(box.height * px)
        scale: 1 / px
        transformOrigin: Item.TopLeft
        radius: Math.round(box.radius * px)
        color: box.color
        border.color: box.borderColor
        border.width: box.borderWidth > 0 ? Math.max(1, Math.round(box.borderWidth * px)) : 0
    }
}
