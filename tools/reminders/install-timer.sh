#!/usr/bin/env bash
# Installs and starts the user timer that runs `skyway-stunts --deliver-reminders`, so reminders reach
# the desktop while the game is closed. Usage: install-timer.sh [path/to/skyway-stunts]
# Without a path: the installed program (this script ships in PREFIX/share/games/skyway-stunts/reminders,
# the program in PREFIX/games), else the checkout's build.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ $# -gt 0 ]; then
  program="$1"
elif [ -x "$here/../../../../games/skyway-stunts" ]; then
  program="$here/../../../../games/skyway-stunts"
else
  program="$here/../../build/skyway-stunts"
fi
[ -x "$program" ] || { echo "install-timer: no program at $program" >&2; exit 1; }
program="$(realpath "$program")"
units="${XDG_CONFIG_HOME:-$HOME/.config}/systemd/user"
mkdir -p "$units"
# The path goes into the unit quoted, with the characters sed would read as its own escaped.
escaped="$(printf '%s' "$program" | sed 's/[&|\\]/\\&/g')"
sed "s|@PROGRAM@|\"$escaped\"|" "$here/skyway-stunts-reminders.service" > "$units/skyway-stunts-reminders.service"
cp "$here/skyway-stunts-reminders.timer" "$units/"
systemctl --user daemon-reload
systemctl --user enable --now skyway-stunts-reminders.timer
echo "install-timer: reminders delivered every five minutes by $program"
