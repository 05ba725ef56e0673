#!/usr/bin/env bash
# Synthesises one sound from a sox recipe into an OGG file. Each line of the
# recipe (blank lines and # comments aside) is the effect chain of one piece
# made from nothing ("sox -n ... <line>"); the pieces are played one after
# another, brought to the loudness of their kind (loudness.sh), and encoded
# with oggenc. A recipe of silence (a pause) comes out as digital silence:
# nothing to raise, no dither to hear.
# Usage: synth.sh <recipe.sox> <output.ogg> [effect|voice]
set -euo pipefail
recipe=$1
output=$2
kind=${3:-effect}
loudness=$(dirname "$0")/loudness.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pieces=()
while IFS= read -r line || [ -n "$line" ]; do
    line=${line%%#*}
    [[ -z "${line// }" ]] && continue
    read -r -a effects <<< "$line"
    piece="$work/piece${#pieces[@]}.wav"
    # Floating point until the end: sox dithers whatever it writes at 16
    # bits, and dither on a silent piece is noise the normaliser would raise
    # to full scale.
    sox -n -r 44100 -c 1 -e floating-point -b 32 "$piece" "${effects[@]}"
    pieces+=("$piece")
done < "$recipe"
if [ ${#pieces[@]} -eq 0 ]; then
    echo "synth.sh: $recipe has no pieces" >&2
    exit 1
fi
if [ ${#pieces[@]} -eq 1 ]; then
    cp "${pieces[0]}" "$work/joined.wav"
else
    sox "${pieces[@]}" "$work/joined.wav"
fi
# Quieter than this is a pause: it is written as zeros, never normalised.
silence_peak=0.001
peak=$(sox "$work/joined.wav" -n stat 2>&1 | awk '/^Maximum amplitude/ { print $3 }')
if awk -v peak="$peak" -v limit="$silence_peak" 'BEGIN { exit !(peak < limit) }'; then
    sox -D "$work/joined.wav" -b 16 "$work/final.wav" vol 0
else
    "$loudness" "$kind" "$work/joined.wav" "$work/final.wav"
fi
mkdir -p "$(dirname "$output")"
oggenc -Q -q 4 -o "$output.tmp" "$work/final.wav"
mv "$output.tmp" "$output"
