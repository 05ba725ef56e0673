#!/usr/bin/env bash
# Every sound the build made is heard against what its source meant: a sox
# recipe that makes nothing audible (a pause) must come out silent, and
# everything else (spoken lines, tones, music) must be audible and must not
# be hiss. Hiss is told by its zero crossings: sox's "rough frequency" of
# full-band white noise is near 10 kHz, while our voices, tones and tunes,
# even those with a filtered noise burst in them, stay far below.
# Usage: check_built_sounds.sh <built Assets/audio> <content/sounds> <content/music>
set -euo pipefail
audio=$1
sound_recipes=$2
music_recipes=$3

# -60 dBFS: below this a sound is silent, above it a sound is heard.
silence_peak=0.001
hiss_frequency=7000

peak_of() { awk '/^Maximum amplitude/ { print $3 }'; }
rough_of() { awk '/^Rough +frequency/ { print $3 }'; }
below() { awk -v value="$1" -v limit="$2" 'BEGIN { exit !(value < limit) }'; }

# The loudest sample a recipe makes before the build normalises or encodes it:
# each line is a piece made from nothing (tools/audio/synth.sh).
recipe_peak() {
    local loudest=0 line peak
    while IFS= read -r line || [ -n "$line" ]; do
        line=${line%%#*}
        [[ -z "${line// }" ]] && continue
        read -r -a effects <<< "$line"
        peak=$(sox -n -r 44100 -c 1 -e floating-point -b 32 -n "${effects[@]}" stat 2>&1 | peak_of)
        if ! below "$peak" "$loudest"; then
            loudest=$peak
        fi
    done < "$1"
    echo "$loudest"
}

checked=0
failures=0
fail() {
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
}

while IFS= read -r -d '' file; do
    relative=${file#"$audio"/}
    stem=${relative%.ogg}
    case $stem in
        sounds/*) recipe=$sound_recipes/${stem#sounds/}.sox ;;
        music/*) recipe=$music_recipes/${stem#music/}.sox ;;
        *) recipe= ;;
    esac
    silent_intent=0
    if [ -n "$recipe" ] && [ -f "$recipe" ] && below "$(recipe_peak "$recipe")" "$silence_peak"; then
        silent_intent=1
    fi
    stats=$(sox "$file" -n stat 2>&1)
    peak=$(peak_of <<< "$stats")
    rough=$(rough_of <<< "$stats")
    if [ -z "$peak" ] || [ -z "$rough" ]; then
        fail "$relative cannot be decoded: $stats"
    elif [ $silent_intent -eq 1 ]; then
        below "$peak" "$silence_peak" || fail "$relative should be silent (its recipe is) but peaks at $peak"
    elif below "$peak" "$silence_peak"; then
        fail "$relative should be heard but peaks at only $peak"
    elif ! below "$rough" "$hiss_frequency"; then
        fail "$relative sounds like white noise (rough frequency $rough Hz, peak $peak)"
    fi
    checked=$((checked + 1))
done < <(find "$audio" -name '*.ogg' -print0)

if [ $checked -eq 0 ]; then
    echo "FAIL: no sounds found under $audio" >&2
    exit 1
fi
echo "$checked sounds checked, $failures wrong"
[ $failures -eq 0 ]
