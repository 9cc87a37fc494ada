import QtQuick
import NBack

SceneBase {
    id: root
    objectName: "EngineTestA"
    required property ScreenModel screen
    NText { objectName: "label"; text: root.screen.label; x: 100; y: 100; width: 400; height: 100 }
    NButton { objectName: "go"; onPressed: root.screen.go(); text: "Go"; x: 240; y: 800; width: 600 }
    NButton { objectName: "boom"; onPressed: root.screen.boom(); text: "Boom"; x: 240; y: 1000; width: 600 }
    NButton { objectName: "count"; onPressed: root.screen.count(); text: "Count"; x: 240; y: 1200; width: 600 }
    NButton { objectName: "direct"; onPressed: root.screen.direct(); text: "Direct"; x: 240; y: 1400; width: 600 }
}
