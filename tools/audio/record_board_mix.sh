#!/usr/bin/env bash
# Records what the sound device gets during a board round and prints its
# levels: the practice round of the board tests' tap script (the coach's
# tutorial, two right candies and a wrong one, then idle seconds in which the
# hints whistle over the music, three at once). The game runs in a window on
# a virtual X server (Xvfb) with SDL's disk audio driver, which writes every
# mixed buffer to a file in real time.
#
#   tools/audio/record_board_mix.sh GAME WORK_DIR [SECONDS [SAMPLE_ENCODING]]
#
# SAMPLE_ENCODING is how the mixer's samples are written: "float" (the
# game's own mixer) or "s16" (a mixer opened in 16 bits). WORK_DIR is
# emptied first and keeps the recording (mix.wav) and the game's log.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 GAME WORK_DIR [SECONDS [float|s16]]" >&2
  exit 2
fi
game=$1
work=$2
seconds=${3:-106}
encoding=${4:-float}
readonly start_seconds=60
readonly rate=44100
readonly channels=2
# The board of seed 7 on a fresh data folder is the one the taps are made for.
readonly seed=7
taps=$(cd "$(dirname "$0")/../.." && pwd)/tests/fixtures/board/practice.taps
case $encoding in
  float) raw_format=(-e floating-point -b 32) ;;
  s16) raw_format=(-e signed-integer -b 16) ;;
  *) echo "unknown sample encoding '$encoding'" >&2; exit 2 ;;
esac

rm -rf "$work"
mkdir -p "$work"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
display=""
read -r -t "$start_seconds" display <"$work/display" || true
[ -n "$display" ] || { echo "Xvfb could not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }

DISPLAY=":$display" QUORVANE_RENDERER=software SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/mix.raw" \
  timeout $((seconds + start_seconds)) "$game" --data-dir "$work/data" --device tablet --screen VortleScene \
  --seed "$seed" --taps "$taps" --seconds "$seconds" >"$work/game.log" 2>&1 || true

sox -t raw -r "$rate" -c "$channels" "${raw_format[@]}" "$work/mix.raw" "$work/mix.wav"
rm -f "$work/mix.raw"
echo "recorded $(soxi -D "$work/mix.wav") s"
sox "$work/mix.wav" -n stats 2>&1 | grep -E '^(Pk lev dB|RMS lev dB|RMS Pk dB)'
# Samples at full scale, where a 16-bit device would have cut the wave flat.
sox "$work/mix.wav" -t dat - | awk '!/^;/ { for (i = 2; i <= NF; i++) { v = $i + 0; if (v >= 0.9999 || v <= -0.9999) clipped++ } }
  END { printf "samples at full scale: %d\n", clipped }'
