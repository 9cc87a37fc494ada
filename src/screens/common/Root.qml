import QtQuick
import NBack

// The window: the 1080 x 1920 canvas scaled uniformly into it. The bars beside it take the
// scene's background, so a window of another shape shows one surface, not a letterbox.
// The background is the window's clear colour rather than a rectangle over it: a software
// rasterizer then fills the window once a frame instead of three times.
Item {
    id: win
    readonly property SceneBase currentScene: host.children.length > 0 ? host.children[host.children.length - 1] as SceneBase : null
    readonly property color color: currentScene ? currentScene.color : Theme.bg
    Binding { target: win.Window.window; property: "color"; value: win.color }

    Item {
        id: stage
        objectName: "stage"
        width: 1080
        height: 1920
        anchors.centerIn: parent
        scale: Math.min(win.width / 1080, win.height / 1920)
        Binding { target: CanvasScale; property: "windowPixels"; value: stage.scale }
        Binding { target: CanvasScale; property: "devicePixels"; value: stage.scale * win.Screen.devicePixelRatio }
        Item {
            id: host
            objectName: "sceneHost"
            anchors.fill: parent
            Component.onCompleted: KeyFocus.host = host
        }
    }
    // The keys no control took: Tab, the arrows, Escape.
    Keys.onPressed: (event) => KeyFocus.navigate(event)
    Connections {
        target: win.Window.window
        function onActiveFocusItemChanged() { KeyFocus.schedule() }
    }
    // A tap hides the focus ring until the next key; the handler only watches, it takes nothing.
    Item {
        anchors.fill: parent
        z: 1000
        PointHandler {
            acceptedButtons: Qt.AllButtons
            onActiveChanged: if (active) KeyFocus.ringShown = false
        }
    }
    Shortcut {
        sequence: "Ctrl+Q"  // StandardKey.Quit is empty where the platform has no key theme
        onActivated: Qt.quit()
    }
    Shortcut {
        sequence: "F11"
        onActivated: Game.toggleFullScreen()
    }
}
