#!/usr/bin/env bash
# The voice check's scoring, fed transcriptions instead of a recogniser: the
# cases each hold lines with what was "heard" and what the check must do.
# A fault here would let smeared voices pass, or fail clear ones.
# Usage: check_voice_scoring.sh <tools/audio/voice-check>
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
# run_case <title> <expected exit status> <text the report must hold> <lines...>
# Each line is "<name>|<group>|<text>|<heard>".
run_case() {
    local title=$1 status=$2 expected=$3
    shift 3
    printf '%s\n' "$@" | tr '|' '\t' > "$work/heard.tsv"
    local report actual
    # Columns are compared with their spacing squeezed.
    report=$(set +e; "$check" --heard "$work/heard.tsv" > "$work/report" 2>&1; echo $?)
    actual=$report
    report=$(tr -s ' ' < "$work/report")
    if [ "$actual" -ne "$status" ] || ! grep -q -F -- "$expected" <<< "$report"; then
        echo "FAIL: $title: exit $actual (want $status), report lacks '$expected':" >&2
        echo "$report" >&2
        failures=$((failures + 1))
    fi
}

run_case "digits and their words agree, case and punctuation are not heard" 0 "story 1 9 0.0%" \
    "story/S/01|Narrator|Collect 7 candies, then 21 and 1000!|collect seven candies then twenty one and one thousand"
run_case "hundreds and thousands spelled whole" 0 "story 1 7 0.0%" \
    "story/S/01|Narrator|350 and 4012|three hundred fifty and four thousand twelve"
run_case "an apostrophe stays inside its word" 0 "story 1 2 0.0%" \
    "story/S/01|Dovu|Let's go!|let's go"
run_case "a dropped, a wrong and an added word each count" 1 "Dovu 1 4 75.0% above 50%" \
    "story/S/01|Dovu|one two three four|one too four five" \
    "story/S/02|Narrator|a b c d e f g h i j k l|a b c d e f g h i j k l"
run_case "a speaker above half its words wrong fails" 1 "Hypno 1 4 75.0% above 50%" \
    "story/S/01|Hypno|one two three four|one" \
    "story/S/02|Dovu|a b c d e f g h i j k l m n o p|a b c d e f g h i j k l m n o p"
run_case "the story over all above its bar fails" 1 "story 2 10 40.0% above 35%" \
    "story/S/01|Dovu|one two three four five|one two three" \
    "story/S/02|Dextra|one two three four five|one two three"
run_case "the tips above their bar fail" 1 "(tips) 1 5 40.0% above 35%" \
    "tips/Hello|tips|one two three four five|one two three"
run_case "names alone have no bar" 0 "(monsters) 1 1 200.0%" \
    "monsters/Hypno|monsters|Hypno|yep no"
run_case "nothing heard is every word dropped" 1 "Dovu 1 3 100.0% above 50%" \
    "story/S/01|Dovu|one two three|"
run_case "the worst line is shown with what was heard" 0 "67% story/S/01 (Dovu)" \
    "story/S/01|Dovu|one two three|one" \
    "story/S/02|Dovu|four five six|four five six"

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "voice scoring: all cases pass"
