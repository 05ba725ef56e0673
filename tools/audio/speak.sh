#!/usr/bin/env bash
# Speaks one voice line into an OGG file: a speech engine reads the text
# file, sox shifts its pitch and tempo (the speaker's own colour), trims the
# silence at both ends, loudness.sh brings it to the voices' loudness, oggenc
# encodes.
# Usage: speak.sh <text file> <output.ogg>
# The voice comes from the environment (content/voices/characters.json for the
# story's speakers; the coach's defaults below for every other line):
#   QUORVANE_VOICE        rms, awb, slt or kal16 (flite's voices), slt-hts
#                         (Festival's HTS voice)
#   QUORVANE_VOICE_CENTS  pitch shift in cents (a hundred to a semitone)
#   QUORVANE_VOICE_TEMPO  tempo factor (1 unchanged, above 1 quicker)
set -euo pipefail
text_file=$1
output=$2
# The coach: flite's clearest voice, lifted a little to sound bright and
# friendly, a touch slower than flite speaks for young listeners.
voice=${QUORVANE_VOICE:-rms}
cents=${QUORVANE_VOICE_CENTS:-150}
tempo=${QUORVANE_VOICE_TEMPO:-0.95}

# Beyond these the words smear: a larger shift makes formants squeaky or
# muddy, a larger tempo change makes the time-stretch audible.
max_cents=600
min_tempo=0.8
max_tempo=1.25
if ! awk -v c="$cents" -v t="$tempo" -v mc="$max_cents" -v lo="$min_tempo" -v hi="$max_tempo" \
    'BEGIN { exit !(c >= -mc && c <= mc && t >= lo && t <= hi) }'; then
    echo "speak.sh: pitch $cents cents or tempo $tempo out of range (±$max_cents, $min_tempo to $max_tempo)" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case $voice in
    slt-hts)
        text2wave -eval "(voice_cmu_us_slt_arctic_hts)" "$text_file" -o "$work/spoken.wav"
        ;;
    rms | awb | slt | kal16)
        flite -voice "$voice" -f "$text_file" -o "$work/spoken.wav"
        ;;
    *)
        echo "speak.sh: unknown voice '$voice'" >&2
        exit 1
        ;;
esac
# Shifted, stretched and trimmed in floating point, so the loudness step
# measures the speech itself rather than 16-bit rounding; the shift comes
# first at a lowered level so that it cannot clip; -R keeps the output the same
# from build to build.
sox -R "$work/spoken.wav" -r 44100 -c 1 -e floating-point -b 32 "$work/trimmed.wav" \
    gain -6 pitch "$cents" tempo -s "$tempo" \
    silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse pad 0.03 0.08
"$(dirname "$0")/loudness.sh" voice "$work/trimmed.wav" "$work/level.wav"
mkdir -p "$(dirname "$output")"
oggenc -Q -q 4 -o "$output.tmp" "$work/level.wav"
mv "$output.tmp" "$output"
