#!/usr/bin/env bash
# Synthesises one sound from a sox recipe into an OGG file. Each line of the
# recipe (blank lines and # comments aside) is the effect chain of one piece
# made from nothing ("sox -n ... <line>"); the pieces are played one after
# another, normalised, and encoded with oggenc.
# Usage: synth.sh <recipe.sox> <output.ogg>
set -euo pipefail
recipe=$1
output=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pieces=()
while IFS= read -r line || [ -n "$line" ]; do
    line=${line%%#*}
    [[ -z "${line// }" ]] && continue
    read -r -a effects <<< "$line"
    piece="$work/piece${#pieces[@]}.wav"
    sox -n -r 44100 -c 1 -b 16 "$piece" "${effects[@]}"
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
# A silent piece (a pause) cannot be normalised.
if sox "$work/joined.wav" -n stat 2>&1 | grep -q 'Maximum amplitude: *0\.000000'; then
    cp "$work/joined.wav" "$work/final.wav"
else
    sox "$work/joined.wav" "$work/final.wav" norm -3
fi
mkdir -p "$(dirname "$output")"
oggenc -Q -q 4 -o "$output.tmp" "$work/final.wav"
mv "$output.tmp" "$output"
