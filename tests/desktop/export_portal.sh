#!/usr/bin/env bash
# The export through the desktop's own save dialog: a fake desktop portal on a session bus of
# the test's own answers FileChooser.SaveFile; the game writes the file it names and says so.
# Usage: export_portal.sh NBACK. Exit 77 (skipped) when a needed tool is missing.
set -u
here=$(cd "$(dirname "$0")" && pwd)
missing=()
for tool in Xvfb xdotool import dbus-run-session; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
/usr/bin/python3 -c 'from gi.repository import Gio' 2>/dev/null || missing+=("python3-gi")
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: missing ${missing[*]} (scripts/deps installs xvfb, xdotool, imagemagick, dbus, python3-gi)"
  exit 77
fi
exec dbus-run-session -- /usr/bin/python3 "$here/export_portal.py" "$@"
