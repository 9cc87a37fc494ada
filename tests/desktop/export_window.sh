#!/usr/bin/env bash
# The export's save dialog in a real window, by keys alone and by the mouse alone: an X
# server of the test's own, a home and records of its own, the written files read back.
# Usage: export_window.sh NBACK. Exit 77 (skipped) when a needed tool is missing.
set -u
here=$(cd "$(dirname "$0")" && pwd)
missing=()
for tool in Xvfb xdotool import python3; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
/usr/bin/python3 -c 'import sqlite3' 2>/dev/null || missing+=("python3 (sqlite3)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: missing ${missing[*]} (scripts/deps installs xvfb, xdotool, imagemagick, python3)"
  exit 77
fi
exec /usr/bin/python3 "$here/export_window.py" "$@"
