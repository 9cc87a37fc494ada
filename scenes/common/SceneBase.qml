import QtQuick

// The root of every scene layout: the full canvas with the shared background.
Rectangle {
    width: 1080
    height: 1920
    color: Theme.bg
    focus: true
}
