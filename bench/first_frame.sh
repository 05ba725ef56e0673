#!/usr/bin/env bash
# Time from exec of the game to its first frame shown in a real window under
# a virtual X server (Xvfb), over repeated launches; prints every launch and
# the median. The game logs "First frame shown" when it presents its first
# frame; the time is that line's timestamp less the wall clock read just
# before exec. Skips itself (exit 0) when no Xvfb is installed.
#
#   bench/first_frame.sh [--game PATH] [--runs N] [--screen NAME] [--from DIR]
#                        [--renderer software|accelerated|default]
#
# --from copies a data folder of an earlier run before every launch (a
# learner logged in); without it every launch starts from an empty folder,
# as a first launch does. The game defaults to build/bench/quorvane; the
# renderer to software (QUORVANE_RENDERER); "default" leaves the variable
# unset, so the game tries OpenGL first, as a launch with no setting does.
set -euo pipefail
cd "$(dirname "$0")/.."

game=""
runs=11
screen=""
from=""
renderer=software
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --screen) screen="$2"; shift 2 ;;
    --from) from="$2"; shift 2 ;;
    --renderer) renderer="$2"; shift 2 ;;
    *) echo "first_frame: unknown argument $1" >&2; exit 2 ;;
  esac
done

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "first_frame: skipped (no Xvfb installed; apt-get install xvfb)"
  exit 0
fi
if [ -z "$game" ]; then
  for candidate in build/bench/quorvane build/default/quorvane; do
    if [ -x "$candidate" ]; then game="$candidate"; break; fi
  done
fi
if [ -z "$game" ] || [ ! -x "$game" ]; then
  echo "first_frame: no game binary; build the bench or default preset first" >&2
  exit 1
fi

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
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

# The log line's "[YYYY-MM-DD HH:MM:SS.mmm]" as milliseconds since the epoch.
line_ms() {
  local stamp
  stamp=$(sed -n 's/^\[\([0-9-]* [0-9:]*\)\.\([0-9]*\)\].*/\1 \2/p' <<<"$1")
  local seconds
  seconds=$(date -d "${stamp% *}" +%s)
  echo $((seconds * 1000 + 10#${stamp##* }))
}

times=()
for run in $(seq "$runs"); do
  data_dir="$work/data-$run"
  mkdir -p "$data_dir"
  if [ -n "$from" ]; then cp -a "$from"/. "$data_dir"/; fi
  args=(--data-dir "$data_dir" --seconds 1)
  if [ -n "$screen" ]; then args+=(--screen "$screen"); fi
  setting=(QUORVANE_RENDERER="$renderer")
  if [ "$renderer" = default ]; then setting=(-u QUORVANE_RENDERER); fi
  env "${setting[@]}" DISPLAY=":${display}" SDL_AUDIODRIVER=dummy \
    bash -c 'date +%s%3N >"$0"; exec "$@"' "$work/t0" "$game" "${args[@]}" >"$work/out-$run" 2>&1 || true
  shown=$(grep -m1 "First frame shown" "$work/out-$run" || true)
  if [ -z "$shown" ]; then
    echo "first_frame: launch $run showed no frame:" >&2
    tail -5 "$work/out-$run" >&2
    exit 1
  fi
  ms=$(($(line_ms "$shown") - $(cat "$work/t0")))
  times+=("$ms")
  echo "first_frame: launch $run: $ms ms"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
echo "first_frame: ${screen:-home} screen, ${renderer} renderer, median of $runs launches: $median ms"
