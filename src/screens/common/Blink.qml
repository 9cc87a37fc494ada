import QtQuick
import NBack

// The blink screens share: while it runs, the phase grows by 5 radians a second of the frame
// clock and the alpha is 0.5 + 0.5 sin(phase), one pulse about 1.26 s; fully opaque until its
// first frame. A pause keeps the phase, so the blink goes on where it stopped.
QtObject {
    id: blink
    property bool running: true
    property real phase: 0
    property bool started: false
    readonly property real alpha: started ? 0.5 + 0.5 * Math.sin(phase) : 1

    readonly property Connections clock: Connections {
        target: FrameClock
        enabled: blink.running
        function onAdvanced(seconds: real) {
            blink.phase += seconds * 5;
            blink.started = true;
        }
    }
}
