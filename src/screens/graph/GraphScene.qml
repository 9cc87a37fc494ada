import QtQuick
import QtQuick.Shapes
import NBack

SceneBase {
    id: root
    objectName: "GraphScene"
    required property GraphScreen screen
    keyStartFocus: ["nextButton", "backButton"]
    keyBackControl: "backButton"
    // Delegates read the layout's ids; Qt 6.4's qmllint counts that as an unqualified access
    // (its ComponentBehavior pragma comes with 6.5), so those lines tell it so.

    // The label beside each chart face follows the face the screen gives the button.
    function faceLabel(face: string): string {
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

    component ChoiceButton: NButton {
        width: 320; height: 128
        fontSize: Theme.fontSmall
        label.anchors.leftMargin: 110
        label.anchors.rightMargin: 18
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
        text: root.screen.settingText
        x: Theme.margin; y: 170
        width: parent.width - 2 * Theme.margin; height: 70
        font.pixelSize: Theme.fontSmall
        color: Theme.accent
    }

    Row {
        y: 280
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 30
        ChoiceButton {
            objectName: "measureButton"
            image: root.screen.measureImage
            text: root.faceLabel(image)
            onPressed: root.screen.changeMeasure()
        }
        ChoiceButton {
            objectName: "unitButton"
            image: root.screen.unitImage
            text: root.faceLabel(image)
            onPressed: root.screen.changeUnit()
        }
        ChoiceButton {
            objectName: "rangeButton"
            image: root.screen.rangeImage
            text: root.faceLabel(image)
            onPressed: root.screen.changeRange()
        }
    }

    Card {
        id: card
        x: 30; y: 450
        width: parent.width - 60; height: 1180

        NText {
            objectName: "yAxisTitleText"
            text: root.screen.yAxisTitle
            x: 30; y: 16
            width: 200; height: 60
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Theme.fontSmall
            font.bold: true
            color: Theme.muted
        }
        // The line chart. Its geometry places everything in the plot's own units (origin
        // top-left, y down); the shapes only draw what they are given.
        Item {
            id: chartArea
            objectName: "graph"
            x: 6; y: 70
            width: parent.width - 12; height: parent.height - 160

            property color paletteRed: Theme.ng
            property color paletteGreen: Theme.ok
            readonly property int labelSize: 34

            ChartGeometry {
                id: geometry
                objectName: "chartGeometry"
                chart: root.screen.chart
                plotWidth: plot.width
                plotHeight: plot.height
                labelPixels: chartArea.labelSize
                paletteRed: chartArea.paletteRed
                paletteGreen: chartArea.paletteGreen
            }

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
                            PathMultiline { paths: geometry.gridLines }
                        }
                        ShapePath {
                            strokeColor: Theme.muted
                            strokeWidth: 4
                            fillColor: "transparent"
                            PathMultiline { paths: geometry.tickMarks }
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
                            strokeColor: geometry.lineColor
                            strokeWidth: 5
                            fillColor: "transparent"
                            joinStyle: ShapePath.RoundJoin
                            capStyle: ShapePath.RoundCap
                            PathPolyline { path: geometry.linePoints }
                        }
                    }
                    Shape {
                        objectName: "chartPoints"
                        anchors.fill: parent
                        ShapePath {
                            strokeColor: "transparent"
                            fillColor: geometry.pointColor
                            fillRule: ShapePath.WindingFill  // dots that overlap stay filled
                            PathMultiline { paths: geometry.pointOutlines }
                        }
                    }
                }
            }
            Item {
                x: canvas.x + plot.x; y: canvas.y + plot.y
                width: plot.width; height: plot.height
                Repeater {
                    model: geometry.xLabels
                    Text {
                        required property var modelData
                        objectName: "chartXLabel"
                        x: modelData.at - width / 2
                        y: parent.height + 16
                        text: modelData.text
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: chartArea.labelSize // qmllint disable unqualified
                    }
                }
                Repeater {
                    model: geometry.yLabels
                    Text {
                        required property var modelData
                        objectName: "chartYLabel"
                        x: -width - 16
                        y: modelData.at - height / 2
                        text: modelData.text
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: chartArea.labelSize // qmllint disable unqualified
                    }
                }
            }
        }
        NText {
            objectName: "xAxisTitleText"
            text: root.screen.xAxisTitle
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            x: 30
            width: parent.width - 60; height: 60
            font.pixelSize: Theme.fontSmall
            color: Theme.muted
        }
    }

    NextBackFooter {
        nextText: qsTr("Next")
        backText: qsTr("Back")
        backShown: root.screen.backShown
        blinks: root.screen.wayOutBlinks
        onNext: root.screen.leave()
        onBack: root.screen.leave()
    }
}
