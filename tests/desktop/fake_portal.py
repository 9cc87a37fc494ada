"""A desktop portal of the test's own on a private session bus: FileChooser.SaveFile records
what it was asked (one JSON line per call in FAKE_PORTAL_LOG) and answers each call in turn
from FAKE_PORTAL_ANSWERS (a list of "file:///..." choices, "cancel" or "error", one a line),
as the real one does: the call returns the request's path, the choice comes as its Response."""
import json
import os
import sys

from gi.repository import Gio, GLib

XML = """<node>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="SaveFile">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="s" name="title" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
</node>"""
answers = [a for a in os.environ.get("FAKE_PORTAL_ANSWERS", "").split("\n") if a]
log = os.environ["FAKE_PORTAL_LOG"]


def plain(value):
    if isinstance(value, (bytes, bytearray)):
        return list(value)
    if isinstance(value, list):
        return [plain(v) for v in value]
    return value


def on_call(conn, sender, path, iface, method, params, invocation):
    parent, title, options = params.unpack()
    token = options.get("handle_token", "t")
    handle = "/org/freedesktop/portal/desktop/request/%s/%s" % (
        sender[1:].replace(".", "_"), token)
    with open(log, "a") as f:
        f.write(json.dumps({"parent": parent, "title": title,
                            "options": {k: plain(v) for k, v in options.items()}}) + "\n")
    invocation.return_value(GLib.Variant("(o)", (handle,)))
    answer = answers.pop(0) if answers else "cancel"

    def respond():
        if answer in ("cancel", "error"):
            body = GLib.Variant("(ua{sv})", (1 if answer == "cancel" else 2, {}))
        else:
            body = GLib.Variant("(ua{sv})", (0, {"uris": GLib.Variant("as", [answer])}))
        conn.emit_signal(sender, handle, "org.freedesktop.portal.Request", "Response", body)
        return False
    GLib.timeout_add(50, respond)


def on_property(conn, sender, path, iface, name):
    return GLib.Variant("u", 3)


def on_bus(conn, name):
    info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
    conn.register_object("/org/freedesktop/portal/desktop", info, on_call, on_property, None)


def on_name(conn, name):
    print("ready", flush=True)


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop",
                 Gio.BusNameOwnerFlags.NONE, on_bus, on_name, lambda *a: sys.exit(1))
GLib.MainLoop().run()
