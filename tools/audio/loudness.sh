#!/usr/bin/env bash
# Brings one sound to the loudness of its kind and writes it at 16 bits: the
# one rule every built voice, effect and music loop passes through, so that
# sounds heard together keep the balance they were chosen for, whatever level
# their recipe or the speech engine made.
# The gain takes the file's RMS level to the target of its kind, but never
# further than puts its loudest sample at the ceiling: a short click stays
# below full scale even if it then sounds a little softer than the target.
# Usage: loudness.sh <voice|effect|music> <input.wav> <output.wav>
set -euo pipefail
kind=$1
input=$2
output=$3

# dBFS RMS over the whole file. Speech is the loudest, so the words carry
# over everything else; effects sit a little under it; music is the bed
# under both (docs/CONTENT.md, "Loudness").
case $kind in
    voice) target_rms=-20 ;;
    effect) target_rms=-22 ;;
    music) target_rms=-25 ;;
    *)
        echo "loudness.sh: unknown kind '$kind' (voice, effect or music)" >&2
        exit 1
        ;;
esac
ceiling_peak=-1

# One awk reads both levels and works out the gain: every voice, effect and
# loop passes through here, and on a busy machine each process started
# costs more than its work.
gain=$(sox "$input" -n stats 2>&1 | awk -v target="$target_rms" -v ceiling="$ceiling_peak" '
    /^RMS lev dB/ { rms = $4 }
    /^Pk lev dB/ { peak = $4 }
    END { g = target - rms; if (peak + g > ceiling) { g = ceiling - peak }; printf "%.2f", g }')
# -R seeds the dither alike every time: a rebuild makes the same file, and the
# voice check (voice-check) the same figures.
sox -R "$input" -b 16 "$output" gain "$gain"
