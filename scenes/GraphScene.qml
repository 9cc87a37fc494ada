import QtQuick
import QtCharts
import "common"

SceneBase {
    id: root
    objectName: "GraphScene"
    keyStartFocus: ["nextButton", "backButton"]
    keyBackControl: "backButton"

    // The label beside each chart face follows the face the director gives the button.
    function faceLabel(face) {
        const ja = scene.japanese
        switch (face) {
        case "AVG": return ja ? "平均" : "Average"
        case "HISCORE": return ja ? "最高" : "Best"
        case "PER": return ja ? "正答率" : "Percent"
        case "CNT": return ja ? "正解数" : "Count"
        case "WEEK": return ja ? "1週間" : "Week"
        case "MONTH": return ja ? "1か月" : "Month"
        case "3MONTH": return ja ? "3か月" : "3 months"
        }
        return ""
    }

    NText {
        id: title
        x: Theme.margin; y: 50
        width: parent.width - 2 * Theme.margin; height: 110
        text: scene.japanese ? "スコアグラフ" : "Score graph"
        font.pixelSize: Theme.fontTitle
        font.bold: true
    }
    NText {
        objectName: "settingText"
        x: Theme.margin; y: 170
        width: parent.width - 2 * Theme.margin; height: 70
        font.pixelSize: Theme.fontSmall
        color: Theme.accent
    }

    Row {
        y: 280
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 30
        Repeater {
            model: [["measureButton", "onChangeMeasure", "AVG"],
                    ["unitButton", "onChangeUnit", "PER"],
                    ["rangeButton", "onChangeRange", "WEEK"]]
            NButton {
                objectName: modelData[0]
                handler: modelData[1]
                image: modelData[2]
                width: 320; height: 128
                text: root.faceLabel(image)
                fontSize: Theme.fontSmall
                label.anchors.leftMargin: 110
                label.anchors.rightMargin: 18
            }
        }
    }

    Rectangle {
        id: card
        x: 30; y: 450
        width: parent.width - 60; height: 1180
        radius: Theme.radius
        color: Theme.surface
        border.color: Theme.line
        border.width: 3

        NText {
            objectName: "yAxisTitleText"
            x: 30; y: 16
            width: 200; height: 60
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontSmall
            font.bold: true
            color: Theme.muted
        }
        ChartView {
            objectName: "graph"
            x: 6; y: 70
            width: parent.width - 12; height: parent.height - 160
            antialiasing: true
            legend.visible: false
            backgroundColor: "transparent"
            plotAreaColor: "transparent"
            backgroundRoundness: 0
            dropShadowEnabled: false
            margins.left: 8; margins.right: 40; margins.top: 8; margins.bottom: 8

            CategoryAxis {
                id: axisX
                objectName: "chartXAxis"
                labelsPosition: CategoryAxis.AxisLabelsPositionOnValue
                min: 0; max: 7
                labelsColor: Theme.text
                labelsFont.pixelSize: 34
                truncateLabels: false
                labelsFont.family: Theme.fontFamily
                gridLineColor: Theme.line
                lineVisible: true
                color: Theme.line
                shadesVisible: false
            }
            ValueAxis {
                id: axisY
                objectName: "chartYAxis"
                min: 0; max: 100; tickCount: 5
                labelFormat: "%.0f"
                truncateLabels: false
                labelsColor: Theme.text
                labelsFont.pixelSize: 24
                labelsFont.family: Theme.fontFamily
                gridLineColor: Theme.line
                color: Theme.line
            }
            LineSeries {
                objectName: "chartLine"
                axisX: axisX
                axisY: axisY
                width: 5
                visible: false
            }
            ScatterSeries {
                objectName: "chartPoints"
                axisX: axisX
                axisY: axisY
                markerSize: 16
                borderWidth: 0
                visible: false
            }
        }
        NText {
            objectName: "xAxisTitleText"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            x: 30
            width: parent.width - 60; height: 60
            font.pixelSize: Theme.fontSmall
            color: Theme.muted
        }
    }

    NButton {
        objectName: "nextButton"
        handler: "onNext"
        image: "NEXT_BTN"
        width: 640; height: 150
        anchors.horizontalCenter: parent.horizontalCenter
        y: 1700
        text: scene.japanese ? "次へ" : "Next"
    }
    NButton {
        objectName: "backButton"
        handler: "onBack"
        image: "RETURN_BTN"
        width: 640; height: 150
        anchors.horizontalCenter: parent.horizontalCenter
        y: 1700
        text: scene.japanese ? "もどる" : "Back"
        visible: false
    }
}
