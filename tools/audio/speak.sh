#!/usr/bin/env bash
# Speaks one voice line into an OGG file: espeak-ng reads the text file,
# sox trims the silence at both ends and normalises, oggenc encodes.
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
sox "$work/spoken.wav" -r 44100 -c 1 "$work/trimmed.wav" \
    silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse \
    norm -1 pad 0.03 0.08
mkdir -p "$(dirname "$output")"
oggenc -Q -q 4 -o "$output.tmp" "$work/trimmed.wav"
mv "$output.tmp" "$output"
