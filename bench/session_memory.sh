#!/usr/bin/env bash
# The resident memory of a session in a real window under a virtual X server
# (Xvfb), as a child meets it: the game launched on a data folder, a mode
# button of the home screen clicked (Practice, or Story for the learner's
# current story level), the memory the game logs as the board is ready, and
# the highest resident memory over the first seconds of play (nobody
# answering). Each launch after the first uses the folder the one before
# left, so with a folder of a headless run the first launch is a first day's
# (no record of the OpenGL driver: the game asks the driver, as it does once
# a week) and the next ones are later days'. Skips itself (exit 0) when no
# Xvfb or xdotool is installed; CI does not run it.
#
#   bench/session_memory.sh --from DIR [--game PATH] [--mode practice|story]
#                           [--launches N] [--play S]
#                           [--renderer software|accelerated|default]
#
# --from is the data folder to start from (copied; a learner logged in).
# The game defaults to build/bench/quorvane, else build/default/quorvane; the
# renderer to "default" (QUORVANE_RENDERER unset, the game chooses).
set -euo pipefail
cd "$(dirname "$0")/.."

game=""
from=""
mode=practice
launches=2
play=20
renderer=default
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game="$2"; shift 2 ;;
    --from) from="$2"; shift 2 ;;
    --mode) mode="$2"; shift 2 ;;
    --launches) launches="$2"; shift 2 ;;
    --play) play="$2"; shift 2 ;;
    --renderer) renderer="$2"; shift 2 ;;
    *) echo "session_memory: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ -z "$from" ]; then
  echo "session_memory: --from DIR is needed (the data folder of an earlier run)" >&2
  exit 2
fi
for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "session_memory: skipped (no $tool installed)"
    exit 0
  fi
done
if [ -z "$game" ]; then
  for candidate in build/bench/quorvane build/default/quorvane; do
    if [ -x "$candidate" ]; then game="$candidate"; break; fi
  done
fi
if [ -z "$game" ] || [ ! -x "$game" ]; then
  echo "session_memory: no game binary; build the bench or default preset first" >&2
  exit 1
fi
# Taps in the tablet view's points (origin top left), 1.5 s apart, as
# tests/fixtures/flows/practice-from-home.taps has them: Practice, the
# pre-game summary's Start, then the coach's bubbles; or Story, then taps
# that move the story's cut-scene and bubbles on, until the board is ready.
readonly view_width=1024
readonly view_height=768
case "$mode" in
  practice) taps=("768 256" "878 346" "512 165" "512 165" "512 165" "512 165") ;;
  story) taps=("256 256") ;;
  *) echo "session_memory: --mode practice or story" >&2; exit 2 ;;
esac
readonly moving_on="512 165"
readonly ready_line="Memory as the board is ready"

work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/data" "$work/xdg"
cp -a "$from"/. "$work/data"/

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
display=""
read -r -t 30 display <"$work/display" || true
if [ -z "$display" ]; then
  echo "session_memory: skipped (Xvfb could not start)"
  exit 0
fi
export DISPLAY=":$display"

renderer_env=(QUORVANE_RENDERER="$renderer")
if [ "$renderer" = default ]; then renderer_env=(-u QUORVANE_RENDERER); fi

resident_mb() {
  awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$game_pid/status" 2>/dev/null || echo 0
}

for launch in $(seq "$launches"); do
  log="$work/game-$launch.log"
  XDG_DATA_HOME="$work/xdg" SDL_AUDIODRIVER=dummy env "${renderer_env[@]}" \
    "$game" --data-dir "$work/data" --device tablet >"$log" 2>&1 &
  game_pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Numblewick$' | head -n 1) || true
  if [ -z "$window" ]; then echo "session_memory: no game window" >&2; cat "$log" >&2; exit 1; fi
  deadline=$((SECONDS + 60))
  until grep -qF "ENTERING the scene: Home " "$log"; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "session_memory: no home screen" >&2; exit 1; }
    sleep 0.2
  done
  home_mb=$(resident_mb)
  # The buttons fade in over 2.5 s.
  sleep 3
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # The view keeps its aspect inside the window, centred.
  tap() {
    local x y
    read -r x y < <(awk -v w="$WIDTH" -v h="$HEIGHT" -v vw="$view_width" -v vh="$view_height" -v px="$1" \
      -v py="$2" 'BEGIN { s = w / vw < h / vh ? w / vw : h / vh
                          printf "%d %d\n", (w - vw * s) / 2 + px * s, (h - vh * s) / 2 + py * s }')
    xdotool mousemove --window "$window" "$x" "$y" click 1
  }
  for point in "${taps[@]}"; do
    # shellcheck disable=SC2086
    tap $point
    sleep 1.5
  done
  deadline=$((SECONDS + 90))
  until grep -qF "$ready_line" "$log"; do
    kill -0 "$game_pid" 2>/dev/null || { echo "session_memory: the game ended" >&2; tail -20 "$log" >&2; exit 1; }
    [ "$SECONDS" -lt "$deadline" ] || { echo "session_memory: no board within 90 s" >&2; tail -20 "$log" >&2; exit 1; }
    # shellcheck disable=SC2086
    tap $moving_on
    sleep 1.5
  done
  ready_mb=$(grep -m1 -F "$ready_line" "$log" | sed -n 's/.*resident \([0-9.]*\) MB.*/\1/p')
  peak=0
  for _ in $(seq $((play * 2))); do
    now=$(resident_mb)
    peak=$(awk -v a="$peak" -v b="$now" 'BEGIN { print (b > a ? b : a) }')
    sleep 0.5
  done
  renderer_line=$(grep -m1 -E "OpenGL driver|drawing in software|Drawing with" "$log" | sed 's/^\[[^]]*\] \[[^]]*\] \[[^]]*\] //')
  echo "session_memory: launch $launch, $mode: home ${home_mb} MB, board ready ${ready_mb} MB," \
    "highest over ${play} s of play ${peak} MB ($renderer_line)"
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
done
