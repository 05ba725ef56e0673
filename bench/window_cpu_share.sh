#!/usr/bin/env bash
# The share of one CPU core the game takes showing a screen in a real window
# under a virtual X server (Xvfb), with the minor page faults over the same
# span and the resident memory at its end, read from /proc over a measuring
# span after a warm-up. Skips itself (exit 0) when no Xvfb is installed; CI
# does not run it.
#
#   bench/window_cpu_share.sh [--game PATH] [--screen NAME] [--seconds S]
#                             [--warmup S] [--from DIR]
#                             [--renderer software|accelerated|default]
#
# --from copies a data folder of an earlier run first (a learner logged in,
# so the home screen shows its menu instead of creating the first learner).
# The game defaults to build/bench/quorvane, else build/default/quorvane; the
# renderer defaults to software (QUORVANE_RENDERER), as on a machine without a
# graphics driver; "default" leaves QUORVANE_RENDERER unset, so the game
# chooses (a folder without an OpenGL record is a first day's launch).
set -euo pipefail
cd "$(dirname "$0")/.."

game=""
screen=""
seconds=10
warmup=3
renderer=software
from=""
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game="$2"; shift 2 ;;
    --screen) screen="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --warmup) warmup="$2"; shift 2 ;;
    --from) from="$2"; shift 2 ;;
    --renderer) renderer="$2"; shift 2 ;;
    *) echo "window_cpu_share: unknown argument $1" >&2; exit 2 ;;
  esac
done

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "window_cpu_share: skipped (no Xvfb installed; apt-get install xvfb)"
  exit 0
fi
if [ -z "$game" ]; then
  for candidate in build/bench/quorvane build/default/quorvane; do
    if [ -x "$candidate" ]; then game="$candidate"; break; fi
  done
fi
if [ -z "$game" ] || [ ! -x "$game" ]; then
  echo "window_cpu_share: no game binary; build the bench or default preset first" >&2
  exit 1
fi

data_dir="$(mktemp -d)"
if [ -n "$from" ]; then
  cp -a "$from"/. "$data_dir"/
fi
xvfb_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$data_dir"
}
trap cleanup EXIT

# A display number nobody uses.
display=99
while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
  display=$((display + 1))
done
Xvfb ":${display}" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  if [ -e "/tmp/.X11-unix/X${display}" ]; then break; fi
  sleep 0.1
done

args=(--data-dir "$data_dir")
if [ -n "$screen" ]; then args+=(--screen "$screen"); fi
# "default" leaves the choice to the game, as on a first launch.
renderer_env=(QUORVANE_RENDERER="$renderer")
if [ "$renderer" = default ]; then renderer_env=(-u QUORVANE_RENDERER); fi
DISPLAY=":${display}" SDL_AUDIODRIVER=dummy env "${renderer_env[@]}" \
  "$game" "${args[@]}" >"$data_dir/game.out" 2>&1 &
game_pid=$!

sleep "$warmup"
if ! kill -0 "$game_pid" 2>/dev/null; then
  echo "window_cpu_share: the game ended early:" >&2
  cat "$data_dir/game.out" >&2
  exit 1
fi

# Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks;
# field 10: minor page faults.
ticks() {
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$game_pid/stat"
}
faults() {
  awk '{ sub(/^.*\) /, ""); print $8 }' "/proc/$game_pid/stat"
}
resident_mb() {
  awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$game_pid/status"
}
before=$(ticks)
faults_before=$(faults)
sleep "$seconds"
after=$(ticks)
faults_after=$(faults)
hz=$(getconf CLK_TCK)
share=$(awk -v d="$((after - before))" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f", 100.0 * d / hz / s }')
echo "window_cpu_share: ${screen:-home} screen, ${renderer} renderer, ${seconds} s: ${share} % of a core," \
  "$((faults_after - faults_before)) page faults, $(resident_mb) MB resident"
grep -m1 "Drawing with" "$data_dir/game.out" || true
