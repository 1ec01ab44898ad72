#!/usr/bin/env bash
# The Debian package of this build folder, made by cpack from the program the build made: its name,
# layout and control fields; the unpacked program plays level 1 from another folder; the desktop entry,
# the AppStream metadata and the package pass their validators and lintian (where installed); no file in
# the package and no string in the program holds the build machine's checkout or build folder path.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(realpath "$1")"
source="$(realpath "$2")"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" > "$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
mapfile -t debs < <(find "$scratch/out" -maxdepth 1 -name '*.deb')
[ "${#debs[@]}" -eq 1 ] || fail "expected one .deb, found ${#debs[@]}"
deb="${debs[0]}"
version="$(dpkg-deb -f "$deb" Version)"
arch="$(dpkg --print-architecture)"
[ "$(basename "$deb")" = "skyway-stunts_${version}_${arch}.deb" ] || fail "named $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section $(dpkg-deb -f "$deb" Section)"
depends="$(dpkg-deb -f "$deb" Depends)"
# Found from the binary: the libraries it links, each a Debian package of its own.
for lib in libsdl2-2.0-0 libbullet libsqlite3-0 libcurl4 libspdlog1 libstdc++6 libpng16-16 libturbojpeg0 fonts-dejavu-core; do
  grep -q "$lib" <<< "$depends" || fail "Depends lacks $lib: $depends"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for f in usr/games/skyway-stunts usr/share/games/skyway-stunts/levels.json usr/share/games/skyway-stunts/cars.json \
         usr/share/games/skyway-stunts/settings.json usr/share/games/skyway-stunts/reminders/install-timer.sh \
         usr/share/man/man6/skyway-stunts.6.gz usr/share/doc/skyway-stunts/copyright \
         usr/share/doc/skyway-stunts/changelog.gz; do
  [ -e "$root/$f" ] || fail "no $f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$(find "$root/usr/share/icons/hicolor/${size}x${size}/apps" -name '*.png')"
  [ -n "$icon" ] || fail "no ${size}px icon"
  python3 - "$icon" "$size" <<'PY' || fail "$icon"
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
w, h = struct.unpack(">II", data[16:24])
assert (w, h) == (int(sys.argv[2]),) * 2, (w, h)
PY
done
# The fonts beside the content are links to the system's, which the package depends on.
for font in DejaVuSans.ttf DejaVuSans-Bold.ttf; do
  link="$(readlink "$root/usr/share/games/skyway-stunts/fonts/$font")"
  [ "$link" = "../../../fonts/truetype/dejavu/$font" ] || fail "font link $font -> $link"
done
zcat "$root/usr/share/man/man6/skyway-stunts.6.gz" | grep -q -- 'content\\-dir' || fail "the manual page lacks --content-dir"

# The unpacked program from an unrelated folder, nothing of the checkout in reach: level 1 to the end.
mkdir -p "$scratch/elsewhere"
(cd "$scratch/elsewhere" && env -u SKYWAY_CONTENT_DIR SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$root/usr/games/skyway-stunts" --headless --level 1 --car 0 --autopilot --quit-after 60 --report r.json \
  --data-dir "$scratch/data" 2> "$scratch/run.log") || { tail -5 "$scratch/run.log" >&2; fail "the unpacked program failed"; }
python3 - "$scratch/elsewhere/r.json" <<'PY' || fail "level 1 not completed"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["level"] == 1 and r["outcome"] == "complete", r
PY
grep -q "content refused" "$scratch/data/skyway-stunts.log" && fail "the installed content was refused"

# The shipped reminders script finds the unpacked program by itself (systemctl stood in for).
mkdir -p "$scratch/fake"
printf '#!/bin/sh\nexit 0\n' > "$scratch/fake/systemctl"
chmod +x "$scratch/fake/systemctl"
(cd / && PATH="$scratch/fake:$PATH" XDG_CONFIG_HOME="$scratch/config" \
  "$root/usr/share/games/skyway-stunts/reminders/install-timer.sh" > /dev/null) || fail "install-timer.sh failed"
grep -qF "ExecStart=\"$root/usr/games/skyway-stunts\" --deliver-reminders" \
  "$scratch/config/systemd/user/skyway-stunts-reminders.service" || fail "the reminders' unit runs another program"

if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop-file-validate"
else
  echo "desktop-file-validate not installed: desktop entry not validated"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net --pedantic --explain "$root"/usr/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
else
  echo "appstreamcli not installed: metainfo not validated"
fi

# Debian's own checks: errors fail (the README explains the informational tags that remain).
if command -v lintian > /dev/null; then
  (cd "$scratch" && lintian --fail-on error "$deb" 2> /dev/null) || fail "lintian found errors"
else
  echo "lintian not installed: package not checked"
fi

# No path of the build machine: not in any file's content, not in the program's strings.
for path in "$source" "$build"; do
  if grep -rlF -- "$path" "$root" > "$scratch/holders"; then
    fail "files holding $path: $(tr '\n' ' ' < "$scratch/holders")"
  fi
  strings -a "$root/usr/games/skyway-stunts" | grep -qF -- "$path" && fail "the program holds $path"
done
echo "ok: $(basename "$deb"), Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB"
