import QtQuick
import "common"

SceneBase {
    objectName: "ResultScene"
    Item { objectName: "ResultDirector" }
    NText { text: "Result"; anchors.centerIn: parent; width: 800; height: 200 }
}
