#!/usr/bin/env bash
# The whole loop in a real window, played with mouse clicks as a newcomer would (xdotool under Xvfb,
# the autopilot driving): PLAY, SELECT, level 1, NEXT on the level-complete page, and so on for
# levels 2 to 4; then the next car, BUY, SELECT and level 5 with the car just bought. At the end the
# program's report must say level 5 in its game scene with car 1, the coins earned minus its price,
# and levels up to 5 unlocked. Takes about four minutes.
#
#   tools/menu-window-check.sh [BUILD_DIR] [OUT_DIR]
# Needs xvfb-run and xdotool (apt-get install xvfb xdotool).
set -euo pipefail
build="${1:-build}"
out="${2:-$(mktemp -d)}"
bin="$(cd "$build" && pwd)/skyway-stunts"
content="$(cd "$(dirname "$0")/../content" && pwd)"
mkdir -p "$out"
rm -rf "$out/data"

cat > "$out/play.sh" <<EOF
#!/usr/bin/env bash
set -euo pipefail
"$bin" --autopilot --offline --data-dir "$out/data" --size 1280x720 --quit-after 300 \
  --screenshot "$out/end.png" --report "$out/report.json" 2> "$out/stderr" &
game=\$!
click() { sleep "\$3"; xdotool mousemove "\$1" "\$2"; sleep 0.15; xdotool mousedown 1; sleep 0.08; xdotool mouseup 1; }
sleep 9              # the start scene hands over to the menu about 5 s after the (failed) download
click 286 490 0      # main menu: PLAY
for n in 1 2 3 4; do
  click 1038 636 1.5 # car page: SELECT
  click \$((140 + (n - 1) * 200)) 306 1.2   # level grid: level n
  # The loading page, the level (the autopilot drives); NEXT once the level-complete page is up.
  # A click before that lands on the level's empty middle, one after it on the car page's preview.
  sleep 38
  for i in 1 2 3 4 5 6; do click 810 549 3; done
done
click 560 652 1.5    # car page: the next car
click 1038 636 1.5   # BUY
click 1038 636 1.5   # SELECT, where the price button was
click 940 306 1.2    # level 5
sleep 12
kill -INT \$game
wait \$game || true
EOF
chmod +x "$out/play.sh"
xvfb-run -a -s '-screen 0 1280x720x24' "$out/play.sh"

python3 - "$out/report.json" "$content/levels.json" "$content/cars.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
rewards = json.load(open(sys.argv[2]))["levelScore"]
price = json.load(open(sys.argv[3]))["cars"][1]["price"]
scenes = {i + 1: l.get("scene", "InGame1") for i, l in enumerate(json.load(open(sys.argv[2]))["levels"])}
print(json.dumps(r, indent=2))
assert r["scene"] == scenes[5], r
assert r["level"] == 5 and r["car"] == 1, r
assert r["totalCoins"] == sum(rewards[:4]) - price, (r, sum(rewards[:4]), price)
assert r["levelUnlocked"] == 5, r
print("the loop works in a window")
PY
