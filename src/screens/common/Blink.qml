import QtQuick

// The blink screens share: while it runs, the phase grows by 5 radians a second and the alpha
// is 0.5 + 0.5 sin(phase), one pulse about 1.26 s; fully opaque until its first frame. A pause
// keeps the phase, so the blink goes on where it stopped.
QtObject {
    id: blink
    property bool running: true
    property real phase: 0
    property bool started: false
    readonly property real alpha: started ? 0.5 + 0.5 * Math.sin(phase) : 1
    onPhaseChanged: started = true

    // A thousand pulses a loop: the phase follows the animation clock, the loop's wrap falls
    // on a whole pulse.
    readonly property NumberAnimation clock: NumberAnimation {
        target: blink
        property: "phase"
        from: 0
        to: 2000 * Math.PI
        duration: 1256637
        loops: Animation.Infinite
        running: true
        paused: !blink.running
    }
}
