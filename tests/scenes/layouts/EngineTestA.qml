import QtQuick
import NBack

SceneBase {
    objectName: "EngineTestA"
    NText { objectName: "label"; text: "A"; x: 100; y: 100; width: 400; height: 100 }
    NButton { objectName: "go"; handler: "Go"; text: "Go"; x: 240; y: 800; width: 600 }
    NButton { objectName: "boom"; handler: "Boom"; text: "Boom"; x: 240; y: 1000; width: 600 }
    NButton { objectName: "count"; handler: "Count"; text: "Count"; x: 240; y: 1200; width: 600 }
    NButton { objectName: "direct"; handler: "Direct"; text: "Direct"; x: 240; y: 1400; width: 600 }
    Item { objectName: "holder"; x: 540; y: 960; width: 300; height: 300 }
    property Component box: Component { NImage { width: 100; height: 100; image: "GRID_CELL" } }
}
