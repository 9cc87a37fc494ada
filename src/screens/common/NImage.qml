import QtQuick
import NBack

// An image control: a picture by resource name, a tint that multiplies it (alpha is its
// opacity), and an enable switch that hides the picture but keeps the object.
Item {
    id: root
    property string image: ""
    property color tint: "white"
    property bool imageEnabled: true
    property real tintRadius: Math.min(width, height) * 0.18
    property int fillMode: Image.Stretch
    // Device pixels per unit the picture is drawn at.
    property real sourceScale: CanvasScale.pictureScale

    Image {
        id: picture
        anchors.fill: parent
        // A hidden picture (in a closed panel) is drawn once the first screen is up, or when
        // it shows, whichever comes first.
        source: root.image !== "" && (visible || Game.firstFrameShown)
                ? "qrc:/images/" + root.image + ".svg" : ""
        sourceSize.width: Math.max(1, Math.ceil(width * root.sourceScale))
        sourceSize.height: Math.max(1, Math.ceil(height * root.sourceScale))
        fillMode: root.fillMode
        visible: root.imageEnabled
        opacity: root.tint.a
        smooth: true
    }
    // Darkens by the tint's brightness: enough for the gray and white tints the game uses.
    RoundedBox {
        anchors.fill: parent
        radius: root.tintRadius
        visible: root.imageEnabled && (root.tint.r + root.tint.g + root.tint.b) < 2.99
        color: Qt.rgba(0.03, 0.05, 0.09, 1 - (root.tint.r + root.tint.g + root.tint.b) / 3)
        opacity: root.tint.a
    }
}
