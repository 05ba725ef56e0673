#!/usr/bin/env bash
# Speaks one voice line into an OGG file: espeak-ng reads the text file,
# sox trims the silence at both ends, loudness.sh brings it to the voices'
# loudness, oggenc encodes.
# Usage: speak.sh <text file> <output.ogg>
set -euo pipefail
text_file=$1
output=$2
# A friendly English voice at a moderate speed for young listeners.
voice=${QUORVANE_VOICE:-en-gb+f3}
speed=${QUORVANE_VOICE_SPEED:-140}
pitch=${QUORVANE_VOICE_PITCH:-55}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
espeak-ng -v "$voice" -s "$speed" -p "$pitch" -f "$text_file" -w "$work/spoken.wav"
# Trimmed in floating point, so the loudness step measures the speech
# itself rather than 16-bit rounding.
sox "$work/spoken.wav" -r 44100 -c 1 -e floating-point -b 32 "$work/trimmed.wav" \
    silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse pad 0.03 0.08
"$(dirname "$0")/loudness.sh" voice "$work/trimmed.wav" "$work/level.wav"
mkdir -p "$(dirname "$output")"
oggenc -Q -q 4 -o "$output.tmp" "$work/level.wav"
mv "$output.tmp" "$output"
