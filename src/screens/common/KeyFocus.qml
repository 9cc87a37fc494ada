pragma Singleton
import QtQuick
import NBack

// Keyboard use of every screen. Tab and Shift+Tab move the focus over the controls in
// reading order, the arrow keys to the nearest control that way; while a panel is open only
// its controls (and any drawn above it) are in reach. Escape presses the open panel's way out,
// else the scene's way back.
// A control says `keyFocusable: true`, takes the focus on its `keyFocusTarget` (itself when it
// has none) and has `press(byKey)`; a panel says `modal: true` and may name `escapeControl`
// and `startControl` (the one that takes the focus when it opens; else escapeControl).
// A scene may name `keyStartFocus` (objectNames, the first one in reach wins),
// `keyFocusAtStart: false` (no control until Tab) and `keyBackControl`.
QtObject {
    // The ring shows once the player uses the keys and goes with the next tap.
    property bool ringShown: false
    // The item that holds the current scene; set by the window.
    property Item host: null
    // Open panels, oldest first, with the control that had the focus before each opened.
    property var panels: []

    function isPressKey(event) {
        return event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space;
    }

    // Tab, Shift+Tab and the arrows; true when the key was one of them.
    function move(event) {
        if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
            return false;
        const scene = currentScene();
        if (!scene)
            return false;
        const back = event.key === Qt.Key_Backtab
                || (event.key === Qt.Key_Tab && (event.modifiers & Qt.ShiftModifier));
        if (back || event.key === Qt.Key_Tab)
            step(scene, !back);
        else if (event.key === Qt.Key_Left)
            nearest(scene, -1, 0);
        else if (event.key === Qt.Key_Right)
            nearest(scene, 1, 0);
        else if (event.key === Qt.Key_Up)
            nearest(scene, 0, -1);
        else if (event.key === Qt.Key_Down)
            nearest(scene, 0, 1);
        else
            return false;
        ringShown = true;
        event.accepted = true;
        return true;
    }

    // What reaches the window unhandled: the moves, and Escape.
    function navigate(event) {
        if (move(event) || event.key !== Qt.Key_Escape || event.isAutoRepeat)
            return;
        const scene = currentScene();
        if (!scene)
            return;
        const panel = topPanel(scene);
        const way = panel ? ownControl(panel, panel.escapeControl)
                          : findIn(controls(scene), scene.keyBackControl);
        if (way) {
            ringShown = true;
            way.press(true);
            event.accepted = true;
        }
    }

    // A control may be pressed from the keys when a tap could reach it.
    function canPress(control) {
        const scene = sceneOf(control);
        return scene !== null && scene === currentScene()
                && inReach(scene, topPanel(scene)).indexOf(control) >= 0;
    }

    // After anything that may leave the focus out of reach: a scene start, a panel shown or
    // hidden, the focused control hidden or disabled.
    // Once per turn of the event loop, however often it is asked for.
    property bool settlePending: false
    function schedule() {
        if (settlePending)
            return;
        settlePending = true;
        Game.later(() => {
            settlePending = false;
            settle();
        });
    }

    function controlLost(control) {
        if (hasFocus(control) && !(control.visible && control.enabled))
            schedule();
    }

    function settle() {
        const scene = currentScene();
        if (!scene || inOverlay(host.Window.activeFocusItem))
            return;
        const top = topPanel(scene);
        // Only the start needs the reading order; placing every control is left to it.
        const list = inReach(scene, top);
        let giveBack = null;
        panels = panels.filter((p) => {
            const open = p.panel && p.panel.visible && sceneOf(p.panel) === scene;
            if (!open && !giveBack)
                giveBack = p.back;
            return open;
        });
        if (top && !panels.some((p) => p.panel === top)) {
            panels = panels.concat([{ panel: top, back: focusedAnywhere(scene) }]);
            const first = ownControl(top, top.startControl || top.escapeControl) || ownControls(top)[0];
            if (first)
                give(first);
            return;
        }
        if (giveBack && list.indexOf(giveBack) >= 0) {
            give(giveBack);
            return;
        }
        if (list.some(hasFocus))
            return;
        home(scene, readingOrder(scene, list), top);
    }

    function home(scene, list, top) {
        if (top) {
            const own = ownControls(top);
            if (own.length) {
                give(own[0]);
                return;
            }
        } else if (scene.keyFocusAtStart !== false) {
            const names = scene.keyStartFocus || [];
            for (let i = 0; i < names.length; ++i) {
                const named = findIn(list, names[i]);
                if (named) {
                    give(named);
                    return;
                }
            }
            const first = list.find((c) => c.objectName !== scene.keyBackControl) || list[0];
            if (first) {
                give(first);
                return;
            }
        }
        scene.forceActiveFocus();
    }

    function step(scene, forward) {
        const list = controls(scene);
        if (!list.length)
            return;
        const i = list.findIndex(hasFocus);
        const n = list.length;
        give(list[i < 0 ? (forward ? 0 : n - 1) : (i + (forward ? 1 : n - 1)) % n]);
    }

    // The nearest control that way: level with the focused one (their sides overlap) or at
    // most 45 degrees off; one straight that way beats a nearer one off to the side.
    function nearest(scene, dx, dy) {
        const list = controls(scene);
        const i = list.findIndex(hasFocus);
        if (i < 0) {
            if (list.length)
                give(list[0]);
            return;
        }
        const from = middle(scene, list[i]);
        const fromHalf = dx !== 0 ? list[i].height / 2 : list[i].width / 2;
        let best = null, bestScore = Infinity;
        for (let j = 0; j < list.length; ++j) {
            if (j === i)
                continue;
            const to = middle(scene, list[j]);
            const along = (to.x - from.x) * dx + (to.y - from.y) * dy;
            const across = Math.abs((to.x - from.x) * dy - (to.y - from.y) * dx);
            const toHalf = dx !== 0 ? list[j].height / 2 : list[j].width / 2;
            if (along <= 1 || (across >= fromHalf + toHalf && across > along))
                continue;
            const score = along + 2 * across;
            if (score < bestScore) {
                best = list[j];
                bestScore = score;
            }
        }
        if (best)
            give(best);
    }

    // The controls in reach, in reading order: lines from the top, each from the left.
    function controls(scene) { return readingOrder(scene, inReach(scene, topPanel(scene))); }

    function inReach(scene, top) {
        const found = [];
        const kids = scene.children;
        for (let i = 0; i < kids.length; ++i) {
            const k = kids[i];
            if (!top || k === top || (k.z > top.z && k.modal !== true))
                collect(k, found);
        }
        return found;
    }

    function readingOrder(scene, list) {
        const boxes = list.map((c, i) => {
            const p = middle(scene, c);
            return { control: c, order: i, x: p.x, y: p.y, top: p.y - c.height / 2, bottom: p.y + c.height / 2 };
        });
        boxes.sort((a, b) => (a.y - b.y) || (a.order - b.order));
        const lines = [];
        for (const b of boxes) {
            const line = lines.length ? lines[lines.length - 1] : null;
            if (line && b.y < line.bottom)
                line.boxes.push(b);
            else
                lines.push({ bottom: b.bottom, boxes: [b] });
        }
        const out = [];
        for (const line of lines) {
            line.boxes.sort((a, b) => (a.x - b.x) || (a.order - b.order));
            for (const b of line.boxes)
                out.push(b.control);
        }
        return out;
    }

    function collect(item, out) {
        if (!item.visible || !item.enabled)
            return;
        if (item.keyFocusable === true) {
            out.push(item);
            return;
        }
        const kids = item.children;
        for (let i = 0; i < kids.length; ++i)
            collect(kids[i], out);
    }

    function ownControls(panel) {
        const own = [];
        collect(panel, own);
        return readingOrder(sceneOf(panel), own);
    }

    function ownControl(panel, name) {
        const own = ownControls(panel);
        if (name)
            return findIn(own, name);
        return own.length === 1 ? own[0] : null;
    }

    function topPanel(scene) {
        let top = null;
        const kids = scene.children;
        for (let i = 0; i < kids.length; ++i) {
            const k = kids[i];
            if (k.modal === true && k.visible && (!top || k.z >= top.z))
                top = k;
        }
        return top;
    }

    // The control holding the focus, in reach or not.
    function focusedAnywhere(scene) {
        const all = [];
        collectAll(scene, all);
        for (const c of all)
            if (hasFocus(c))
                return c;
        return null;
    }

    function collectAll(item, out) {
        if (item.keyFocusable === true) {
            out.push(item);
            return;
        }
        const kids = item.children;
        for (let i = 0; i < kids.length; ++i)
            collectAll(kids[i], out);
    }

    function findIn(list, name) {
        return name ? (list.find((c) => c.objectName === name) || null) : null;
    }

    function middle(scene, c) {
        // Rows and columns place their children when polished.
        for (let p = c.parent; p && p !== scene; p = p.parent)
            p.ensurePolished();
        return c.mapToItem(scene, c.width / 2, c.height / 2);
    }

    function targetOf(c) { return c.keyFocusTarget ? c.keyFocusTarget : c; }
    function hasFocus(c) { return targetOf(c).activeFocus; }
    // Qt.TabFocusReason, written as its number: the first lookup of an enum of Qt's builds the
    // table of them all, about a millisecond the first frame (which gives the start focus) need
    // not wait for.
    function give(c) { targetOf(c).forceActiveFocus(1); }

    function currentScene() {
        if (!host)
            return null;
        const kids = host.children;
        for (let i = kids.length - 1; i >= 0; --i)
            if (kids[i].visible)
                return kids[i];
        return null;
    }

    // A popup of Qt's own (a drop-down's open list) lives in the window's overlay and keeps
    // its focus.
    // The overlay is whatever the window holds beside the game's own layout: asking for it by
    // name would load Qt Quick Controls before the first frame.
    function inOverlay(item) {
        const content = host.Window.contentItem;
        let layout = host;
        while (layout.parent && layout.parent !== content)
            layout = layout.parent;
        for (let it = item; it && it.parent; it = it.parent)
            if (it.parent === content)
                return it !== layout;
        return false;
    }

    function sceneOf(item) {
        for (let it = item; it; it = it.parent)
            if (it.parent && it.parent === host)
                return it;
        return null;
    }
}
