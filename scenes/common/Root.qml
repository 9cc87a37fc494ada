import QtQuick
import QtQuick.Controls.Material

// The window: the 1080 x 1920 canvas scaled uniformly into it, letterboxed in black.
Rectangle {
    id: win
    color: "black"
    Material.theme: Material.Dark
    Material.accent: "#4CC9F0"

    Item {
        id: stage
        objectName: "stage"
        width: 1080
        height: 1920
        anchors.centerIn: parent
        scale: Math.min(win.width / 1080, win.height / 1920)
        clip: true
        Item {
            id: host
            objectName: "sceneHost"
            anchors.fill: parent
        }
    }
    Shortcut {
        sequence: "Ctrl+Q"  // StandardKey.Quit is empty where the platform has no key theme
        onActivated: Qt.quit()
    }
    Shortcut {
        sequence: "F11"
        onActivated: scene.toggleFullScreen()
    }
}
