import QtQuick
import NBack

SceneBase {
    objectName: "EngineTestB"
    NText { objectName: "label"; text: "B"; x: 100; y: 100; width: 400; height: 100 }
    NButton { objectName: "back"; handler: "Back"; text: "Back"; x: 240; y: 800; width: 600 }
}
