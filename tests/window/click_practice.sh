#!/usr/bin/env bash
# Clicks Practice on the home screen with a real X mouse, in the game's own
# window on a virtual X server (Xvfb), and checks from the log that the board
# was entered. The launch is a first day's (no record of the OpenGL driver):
# the driver is asked in a process of its own, so none of it is mapped into
# the game's, and its name is kept. This is the one test of the mouse path of the SDL back end
# (mouse button events turned into touches); the other tests tap the view
# through the headless back end.
#
#   tests/window/click_practice.sh GAME WORK_DIR
#
# WORK_DIR is emptied first and keeps the logs afterwards. Exits 77 (skipped)
# only when Xvfb cannot start.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 GAME WORK_DIR" >&2
  exit 2
fi
game="$1"
work="$2"
readonly skipped=77
# Generous: the sanitizer build starts slowly on a busy machine.
readonly start_seconds=60
readonly board_seconds=60
readonly end_seconds=30
# The view in points of the tablet layout (--device tablet), and Practice's
# centre on the home screen (src/menus/Home.cpp: 3w/4, 2h/3, y up).
readonly view_width=1024
readonly view_height=768
readonly practice_x=$((3 * view_width / 4))
readonly practice_y=$((2 * view_height / 3))
readonly home_line="ENTERING the scene: Home "
readonly board_line="ENTERING the scene: VortleScene "

say() { echo "window practice click: $*"; }
fail() {
  say "FAILED: $*" >&2
  if [ -f "$work/game.log" ]; then
    echo "--- the game's log ($work/game.log), last lines:" >&2
    tail -n 40 "$work/game.log" >&2
  fi
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
xvfb_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

command -v xdotool >/dev/null 2>&1 || fail "xdotool is not installed (scripts/install-deps installs it)"

# A first start with a fresh data folder creates the default learner and goes
# straight into the story; the next start, like a child's second day, shows
# the home screen with its buttons.
if ! timeout "$start_seconds" "$game" --headless --data-dir "$work/data" --seconds 3 >"$work/first-run.log" 2>&1; then
  cat "$work/first-run.log" >&2
  fail "the first, headless start did not end cleanly"
fi

# Xvfb picks a free display itself and writes its number once it accepts
# connections; if it cannot start, the pipe closes with nothing written.
if ! command -v Xvfb >/dev/null 2>&1; then
  say "skipped: Xvfb is not installed (scripts/install-deps installs it)"
  exit "$skipped"
fi
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
display=""
read -r -t "$start_seconds" display <"$work/display" || true
if [ -z "$display" ]; then
  say "skipped: Xvfb could not start:"
  cat "$work/xvfb.log"
  exit "$skipped"
fi
export DISPLAY=":$display"

# No renderer setting and, after the headless start, no record of the
# OpenGL driver: a first day's launch. Without a graphics card OpenGL is
# Mesa's CPU rasteriser (or missing), and the game must choose SDL's software
# renderer itself, as on a school PC, having asked the driver in a process of
# its own. No sound card.
env -u QUORVANE_RENDERER SDL_AUDIODRIVER=dummy \
  "$game" --data-dir "$work/data" --device tablet >"$work/game.log" 2>&1 &
game_pid=$!

window=$(timeout "$start_seconds" xdotool search --sync --onlyvisible --name '^Numblewick$' | head -n 1) || true
[ -n "$window" ] || fail "no game window within ${start_seconds} s"

# Waits until the game's log has the line, the game ends or time runs out.
wait_for_line() {
  local line="$1" seconds="$2"
  local deadline=$((SECONDS + seconds))
  while ! grep -qF "$line" "$work/game.log"; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for '$line'"
    [ "$SECONDS" -lt "$deadline" ] || fail "no '$line' in the log within ${seconds} s"
    sleep 0.2
  done
}
wait_for_line "$home_line" "$start_seconds"
grep -qF "Drawing with SDL's software renderer" "$work/game.log" ||
  fail "the game did not choose software drawing on a machine without a graphics card"
# Loading the driver maps it for the life of the process that loads it: none
# of it may be in the game's (the probe's process loaded it, and has ended).
driver_libraries='/(libGL|libGLX|libGLdispatch|libEGL|libglapi|libgallium|libLLVM)[^/]*\.so|_dri\.so'
if grep -qE "$driver_libraries" "/proc/$game_pid/maps"; then
  grep -E "$driver_libraries" "/proc/$game_pid/maps" | awk '{ print $6 }' | sort -u >&2
  fail "the OpenGL driver is loaded in the game's process"
fi
asked_line=$(grep -m1 -E "The OpenGL driver is a software rasteriser|No OpenGL renderer" "$work/game.log") ||
  fail "the OpenGL driver was not asked on a first day's launch"
if grep -qF "$board_line" "$work/game.log"; then
  fail "the board was entered before any click"
fi

# The home screen fades its buttons in over 2.5 s; a child taps what is there.
sleep 3

# The view keeps its aspect inside the window (SDL's logical size): scaled by
# the smaller ratio, centred, y down in pixels.
eval "$(xdotool getwindowgeometry --shell "$window")"
read -r click_x click_y < <(awk -v w="$WIDTH" -v h="$HEIGHT" -v vw="$view_width" -v vh="$view_height" \
  -v px="$practice_x" -v py="$practice_y" 'BEGIN {
    s = w / vw < h / vh ? w / vw : h / vh
    printf "%d %d\n", (w - vw * s) / 2 + px * s, (h - vh * s) / 2 + (vh - py) * s }')
say "window ${WIDTH}x${HEIGHT} on $DISPLAY; clicking Practice at pixel ($click_x, $click_y)"
# A busy machine slows the buttons' fade-in; as a child would, tap again
# while the board has not come.
deadline=$((SECONDS + board_seconds))
until grep -qF "$board_line" "$work/game.log"; do
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before the board was entered"
  [ "$SECONDS" -lt "$deadline" ] || fail "no '$board_line' in the log within ${board_seconds} s of tapping"
  xdotool mousemove --window "$window" "$click_x" "$click_y" click 1
  for _ in $(seq 25); do
    grep -qF "$board_line" "$work/game.log" && break
    sleep 0.2
  done
done
say "the board was entered"

# SDL turns the TERM signal into a quit: the window must close cleanly.
kill "$game_pid"
status=0
timeout "$end_seconds" tail --pid="$game_pid" -f /dev/null || fail "the game did not end within ${end_seconds} s"
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game ended with status $status"
# The driver's name is kept for the next launches (unless there was no
# OpenGL renderer to name).
if [[ "$asked_line" == *"software rasteriser"* ]]; then
  grep -qF '"OpenGlRenderer"' "$work/data/UserDefaults.json" ||
    fail "the OpenGL driver's name was not kept in the settings"
fi
if grep -qE "ERROR: AddressSanitizer|runtime error:" "$work/game.log"; then
  fail "the sanitizers reported an error"
fi
say "ok"
