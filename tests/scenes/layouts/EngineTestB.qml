import QtQuick
import NBack

SceneBase {
    id: root
    objectName: "EngineTestB"
    required property ScreenModel screen
    NText { objectName: "label"; text: root.screen.label; x: 100; y: 100; width: 400; height: 100 }
    NButton { objectName: "back"; onPressed: root.screen.back(); text: "Back"; x: 240; y: 800; width: 600 }
}
