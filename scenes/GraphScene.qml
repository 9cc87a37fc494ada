import QtQuick
import QtQuick.Shapes
import NBack

SceneBase {
    id: root
    objectName: "GraphScene"
    keyStartFocus: ["nextButton", "backButton"]
    keyBackControl: "backButton"

    // The label beside each chart face follows the face the director gives the button.
    function faceLabel(face) {
        switch (face) {
        case "AVG": return qsTr("Average")
        case "HISCORE": return qsTr("Best")
        case "PER": return qsTr("Percent")
        case "CNT": return qsTr("Count")
        case "WEEK": return qsTr("Week")
        case "MONTH": return qsTr("Month")
        case "3MONTH": return qsTr("3 months")
        }
        return ""
    }

    NText {
        id: title
        x: Theme.margin; y: 50
        width: parent.width - 2 * Theme.margin; height: 110
        text: qsTr("Score graph")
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
        // The line chart. The chart adapter hands it everything placed in the plot's own
        // units (origin top-left, y down); the shapes only draw what they are given.
        Item {
            id: chart
            objectName: "graph"
            x: 6; y: 70
            width: parent.width - 12; height: parent.height - 160

            property color paletteRed: Theme.ng
            property color paletteGreen: Theme.ok
            property color lineColor: paletteGreen
            property color pointColor: paletteRed
            property var linePoints: []
            property var pointOutlines: []
            property var gridLines: []
            property var tickMarks: []
            property var xLabels: []
            property var yLabels: []
            property real xMin: 0
            property real xMax: 7
            property real yMin: 0
            property real yMax: 100
            property int yTicks: 5
            readonly property int labelSize: 34

            // The drawn area reaches past the plot so dots on its edges are drawn whole, and
            // nothing of the series is drawn beyond it.
            Item {
                id: canvas
                objectName: "chartCanvas"
                clip: true
                x: 110 - bleed; y: 30 - bleed
                width: parent.width - 110 - 70 + 2 * bleed; height: parent.height - 30 - 90 + 2 * bleed
                readonly property int bleed: 24

                Item {
                    id: plot
                    objectName: "chartPlot"
                    // Room for the y labels on the left, for half the last x label on the right.
                    x: canvas.bleed; y: canvas.bleed
                    width: canvas.width - 2 * canvas.bleed; height: canvas.height - 2 * canvas.bleed

                    Shape {
                        anchors.fill: parent
                        ShapePath {
                            strokeColor: Theme.line
                            strokeWidth: 2
                            fillColor: "transparent"
                            PathMultiline { paths: chart.gridLines }
                        }
                        ShapePath {
                            strokeColor: Theme.muted
                            strokeWidth: 4
                            fillColor: "transparent"
                            PathMultiline { paths: chart.tickMarks }
                        }
                        ShapePath {
                            strokeColor: Theme.muted
                            strokeWidth: 4
                            fillColor: "transparent"
                            PathPolyline {
                                path: [Qt.point(0, 0), Qt.point(0, plot.height),
                                       Qt.point(plot.width, plot.height)]
                            }
                        }
                    }
                    Shape {
                        objectName: "chartLine"
                        anchors.fill: parent
                        ShapePath {
                            strokeColor: chart.lineColor
                            strokeWidth: 5
                            fillColor: "transparent"
                            joinStyle: ShapePath.RoundJoin
                            capStyle: ShapePath.RoundCap
                            PathPolyline { path: chart.linePoints }
                        }
                    }
                    Shape {
                        objectName: "chartPoints"
                        anchors.fill: parent
                        ShapePath {
                            strokeColor: "transparent"
                            fillColor: chart.pointColor
                            fillRule: ShapePath.WindingFill  // dots that overlap stay filled
                            PathMultiline { paths: chart.pointOutlines }
                        }
                    }
                }
            }
            Item {
                x: canvas.x + plot.x; y: canvas.y + plot.y
                width: plot.width; height: plot.height
                Repeater {
                    model: chart.xLabels
                    Text {
                        objectName: "chartXLabel"
                        x: modelData.at - width / 2
                        y: parent.height + 16
                        text: modelData.text
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: chart.labelSize
                    }
                }
                Repeater {
                    model: chart.yLabels
                    Text {
                        objectName: "chartYLabel"
                        x: -width - 16
                        y: modelData.at - height / 2
                        text: modelData.text
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: chart.labelSize
                    }
                }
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
        text: qsTr("Next")
    }
    NButton {
        objectName: "backButton"
        handler: "onBack"
        image: "RETURN_BTN"
        width: 640; height: 150
        anchors.horizontalCenter: parent.horizontalCenter
        y: 1700
        text: qsTr("Back")
        visible: false
    }
}
