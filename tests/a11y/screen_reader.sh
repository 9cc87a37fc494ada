#!/usr/bin/env bash
# The game with a screen reader's view of it: accessibility on, a session bus and an AT-SPI
# bus of the test's own, an event listener attached. Drop-downs on the setup, a scene change,
# the export dialog, then SIGTERM: the program must exit 0. Usage: screen_reader.sh NBACK [RUNS]
# Exit 77 (skipped) when a needed package is missing.
set -u
here=$(cd "$(dirname "$0")" && pwd)
missing=()
for tool in Xvfb xdotool dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null 2>&1 || [ -x "$tool" ] || missing+=("$tool")
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=("python3-pyatspi")
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: missing ${missing[*]} (scripts/deps installs xvfb, xdotool, dbus, at-spi2-core, python3-pyatspi)"
  exit 77
fi
exec dbus-run-session -- /usr/bin/python3 "$here/screen_reader.py" "$@"
