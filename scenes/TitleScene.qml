import QtQuick
import "common"

SceneBase {
    objectName: "TitleScene"
    NText {
        text: "N-Back"
        anchors.centerIn: parent
        width: 900
        height: 200
        font.pixelSize: Theme.fontTitle
    }
}
