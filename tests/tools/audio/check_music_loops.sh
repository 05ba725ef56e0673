#!/usr/bin/env bash
# Every built music loop is long enough not to wear on a listener and plays
# round without a seam: the game loops each track for as long as a screen
# stays, so its last sample runs straight into its first. At the join the
# step from one sample to the next must be no bigger than the steps the
# music itself takes around it (a click is a much bigger one), and neither
# the last nor the first moments may be quieter than the music gets anywhere
# else (no fade out, no gap of silence): a phrase may end softly and the next
# begin on a strong beat, as within the piece, but no softer than that.
# Usage: check_music_loops.sh <built Assets/audio/music>
set -euo pipefail
music=$1

shortest_seconds=45
# Either side of the join, for the steps and for the levels.
window_seconds=0.25
# How much quieter than the piece's quietest moment elsewhere the ends may
# be, for the windows' different placing.
level_margin_db=3

samples_of() { sox "$1" -t dat - "${@:2}" | awk '!/^;/ { print $2 }'; }

checked=0
failures=0
while IFS= read -r -d '' file; do
    name=${file#"$music"/}
    checked=$((checked + 1))
    seconds=$(soxi -D "$file")
    if awk -v s="$seconds" -v min="$shortest_seconds" 'BEGIN { exit !(s < min) }'; then
        echo "FAIL: $name lasts $seconds s, less than $shortest_seconds s" >&2
        failures=$((failures + 1))
        continue
    fi
    # The quietest window of the music before its last moment.
    trough_db=$(sox "$file" -n trim 0 "-$window_seconds" stats -w "$window_seconds" 2>&1 |
        awk '/^RMS Tr dB/ { print $4 }')
    verdict=$({
        samples_of "$file" trim "-$window_seconds"
        echo join
        samples_of "$file" trim 0 "$window_seconds"
    } | awk -v trough_db="$trough_db" -v margin_db="$level_margin_db" '
        $1 == "join" { after = 1; next }
        {
            if (after) { head_sum += $1 * $1; head_n++ } else { tail_sum += $1 * $1; tail_n++ }
            if (count > 0) {
                step = $1 - last; if (step < 0) step = -step
                if (after && !seen_head) { join_step = step; seen_head = 1 }
                else if (step > inner_step) inner_step = step
            }
            last = $1; count++
        }
        END {
            tail_db = 10 * log(tail_sum / tail_n + 1e-12) / log(10)
            head_db = 10 * log(head_sum / head_n + 1e-12) / log(10)
            if (join_step > inner_step) {
                printf "a click at the join: a step of %.4f where the music around it steps at most %.4f", join_step, inner_step
            } else if (tail_db < trough_db - margin_db || head_db < trough_db - margin_db) {
                printf "the join is quieter than the music elsewhere (%.1f dB before, %.1f dB after, %.1f dB at its quietest)", tail_db, head_db, trough_db
            } else {
                print "ok"
            }
        }')
    if [ "$verdict" != ok ]; then
        echo "FAIL: $name: $verdict" >&2
        failures=$((failures + 1))
    fi
done < <(find "$music" -name '*.ogg' -print0 | sort -z)

if [ "$checked" -eq 0 ]; then
    echo "FAIL: no music under $music" >&2
    exit 1
fi
echo "$checked music loops checked, $failures failing"
[ "$failures" -eq 0 ]
