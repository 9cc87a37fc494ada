import QtQuick
import NBack

SceneBase {
    id: root
    objectName: "RankingScene"
    required property RankingScreen screen
    keyStartFocus: ["nextButton", "backButton"]
    keyBackControl: "backButton"
    // Delegates read the layout's ids; Qt 6.4's qmllint counts that as an unqualified access
    // (its ComponentBehavior pragma comes with 6.5), so those lines tell it so.

    function faceLabel(face: string): string {
        switch (face) {
        case "PER": return qsTr("Percent")
        case "CNT": return qsTr("Count")
        case "COMBO": return qsTr("Combo")
        }
        return ""
    }

    // The first three ranks wear a medal: a disc in gold, silver or bronze behind the rank,
    // which stands out from the row it sits on; plain ranks show bare. Text on a medal is dark.
    readonly property var medalTones: ({1: "#FFC857", 2: "#C9D3E0", 3: "#CD7F32"})
    function medalTone(rank: string): color {
        const tone = root.medalTones[parseInt(rank)]
        return tone === undefined ? "transparent" : tone
    }
    function hasMedal(rank: string): bool { return root.medalTones[parseInt(rank)] !== undefined }

    NText {
        x: Theme.margin; y: 50
        width: parent.width - 2 * Theme.margin; height: 110
        text: qsTr("Ranking")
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
    NButton {
        objectName: "orderButton"
        onPressed: root.screen.changeOrder()
        image: root.screen.orderImage
        width: 360; height: 140
        anchors.horizontalCenter: parent.horizontalCenter
        y: 280
        text: root.faceLabel(image)
        fontSize: Theme.fontSmall
        label.anchors.leftMargin: 124
        label.anchors.rightMargin: 22
    }

    Card {
        id: table
        x: 40; y: 470
        width: parent.width - 80; height: 1150

        Item {
            id: head
            x: 0; y: 10
            width: parent.width; height: 80
            NText { x: 30; width: 150; height: parent.height; text: qsTr("Rank"); color: Theme.muted; font.pixelSize: Theme.fontSmall }
            NText { x: 200; width: 330; height: parent.height; text: qsTr("Score"); color: Theme.muted; font.pixelSize: Theme.fontSmall }
            NText { x: 540; width: 280; height: parent.height; text: qsTr("Date"); color: Theme.muted; font.pixelSize: Theme.fontSmall }
        }
        Column {
            x: 10; y: 100
            width: parent.width - 20
            visible: !root.screen.noPlays
            Repeater {
                model: 10
                RoundedBox {
                    id: row
                    required property int index
                    readonly property int nr: index + 1
                    readonly property var entry: root.screen.rows[index] // qmllint disable unqualified
                    // by the rank shown, so tied rows look alike
                    readonly property bool medal: root.hasMedal(row.entry.rank) // qmllint disable unqualified
                    objectName: "rankRow" + row.nr
                    width: parent.width; height: 104
                    radius: 20
                    color: row.index % 2 === 0 ? Theme.surface2 : "transparent"
                    Rectangle {
                        objectName: "rankMedal" + row.nr
                        x: 20 + (150 - width) / 2
                        anchors.verticalCenter: parent.verticalCenter
                        width: 88; height: 88
                        radius: width / 2
                        visible: row.medal
                        color: root.medalTone(row.entry.rank) // qmllint disable unqualified
                    }
                    NText {
                        objectName: "rankText" + row.nr
                        text: row.entry.rank
                        x: 20; width: 150; height: parent.height
                        // a smaller figure on a medal, clear of its rim
                        font.pixelSize: row.medal ? Theme.fontBody : Theme.fontHeading
                        font.bold: true
                        color: row.medal ? Theme.bg : Theme.text
                    }
                    NText {
                        objectName: "scoreText" + row.nr
                        text: row.entry.score
                        x: 190; width: 330; height: parent.height
                        font.pixelSize: Theme.fontBody
                        font.bold: true
                    }
                    NText {
                        objectName: "dateText" + row.nr
                        text: row.entry.date
                        x: 530; width: 280; height: parent.height
                        font.pixelSize: Theme.fontSmall
                        color: Theme.muted
                    }
                    NImage {
                        objectName: "newMarkImage" + row.nr
                        image: "NEW"
                        imageEnabled: row.entry.marked
                        tint: row.index === root.screen.blinkingRow ? Qt.rgba(1, 1, 1, markBlink.alpha) : "white" // qmllint disable unqualified
                        x: parent.width - width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        width: 120; height: 60
                        tintRadius: 16
                    }
                }
            }
        }
        NText {
            objectName: "noPlaysText"
            x: Theme.margin; y: 100
            width: parent.width - 2 * Theme.margin; height: 416
            visible: root.screen.noPlays
            text: qsTr("No plays with this setting yet")
            font.pixelSize: Theme.fontBody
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
    Blink {
        id: markBlink
        running: root.screen.blinkingRow >= 0
    }
}
