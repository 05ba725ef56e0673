#!/usr/bin/env bash
# Renders one music loop from a small text score (content/music/*.score) with
# sox, brings it to the music loudness (loudness.sh) and encodes it with
# oggenc. The score format (docs/CONTENT.md, "Music"):
#   tempo <beats a minute>
#   transpose <semitones added to every note>
#   reverb <sox reverb arguments>
#   sound <track> <instrument> <volume>     (instruments: see note_chain)
#   section <name>                          (the track lines below are its own)
#   <track> <note>:<beats> ...               (c5:1, f#4:0.5, c4+e4+g4:4, r:2 a rest;
#                                             drums: kick, snare, hat, tick)
#   pattern <name> <note>:<beats> ...       (a named run of notes; @<name> in a
#                                            track line plays it)
#   form <section> <section> ...            (the order they play in, once round)
#   include <file>                          (another score's lines, read here;
#                                            a later line overrides its tempo,
#                                            transpose, reverb, form or a sound)
# Every track of a section must fill the same number of beats; a track a
# section leaves out rests through it. The loop is rendered twice over and the
# second round kept, so the reverb of the last bars rings into the first:
# the end joins the start seamlessly.
# Usage: compose.sh <score> <output.ogg>
set -euo pipefail
score=$1
output=$2
loudness=$(dirname "$0")/loudness.sh
rate=44100

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "compose.sh: $score: $1" >&2
    exit 1
}

# The two helpers below answer in a variable, not on standard output: a score
# has a thousand notes or more, and a subshell for each cost most of a build.

# Semitones from A4 (440 Hz), the unit of sox's "%" frequencies, in $semitone.
semitones() {
    local name=$1 letter accidental octave
    [[ $name =~ ^([a-g])([#b]?)([0-8])$ ]] || fail "'$name' is not a note (c4, f#5, bb3)"
    letter=${BASH_REMATCH[1]}
    accidental=${BASH_REMATCH[2]}
    octave=${BASH_REMATCH[3]}
    local -A steps=([c]=0 [d]=2 [e]=4 [f]=5 [g]=7 [a]=9 [b]=11)
    semitone=$(((octave - 4) * 12 + steps[$letter] - 9 + transpose))
    case $accidental in
        '#') semitone=$((semitone + 1)) ;;
        b) semitone=$((semitone - 1)) ;;
    esac
}

# Beats as a whole number of quarter beats (1.5 is 6) in $quarters_count;
# fails for other fractions.
quarters_of() {
    local beats=$1 whole fraction quarter
    whole=${beats%%.*}
    fraction=
    [[ $beats == *.* ]] && fraction=${beats#*.}
    case $fraction in
        '' | 0 | 00) quarter=0 ;;
        25) quarter=1 ;;
        5 | 50) quarter=2 ;;
        75) quarter=3 ;;
        *) return 1 ;;
    esac
    quarters_count=$((10#$whole * 4 + quarter))
}

# The sox effects that make one note of an instrument, <samples> long.
# Tones end with a short fade, so notes joined end to end never click.
note_chain() {
    local instrument=$1 samples=$2
    shift 2
    local tones=() pitch
    case $instrument in
        # Drums: a short hit, then silence to the note's end.
        kick) echo "synth 0.16 sine 150:48 fade 0 0.16 0.14 gain -2 pad 0 ${samples}s trim 0 ${samples}s"; return ;;
        snare) echo "synth 0.12 noise gain -6 bandpass 1800 1.2q fade 0 0.12 0.11 pad 0 ${samples}s trim 0 ${samples}s"; return ;;
        hat) echo "synth 0.04 noise gain -12 highpass 7000 fade 0 0.04 0.035 pad 0 ${samples}s trim 0 ${samples}s"; return ;;
        tick) echo "synth 0.05 sine 1500 sine 2250 remix - fade 0 0.05 0.045 pad 0 ${samples}s trim 0 ${samples}s"; return ;;
    esac
    for pitch in "$@"; do
        case $instrument in
            # A glockenspiel: a bright tone with an overtone two octaves up.
            bell) tones+=(sine "%$pitch" sine "%$((pitch + 24))") ;;
            # A soft flute-like lead: a triangle wave with its octave.
            flute) tones+=(triangle "%$pitch" sine "%$((pitch + 12))") ;;
            # A round bass: a sine under a quieter triangle an octave up.
            bass) tones+=(sine "%$pitch" triangle "%$((pitch + 12))") ;;
            # Warm held chords.
            pad) tones+=(sine "%$pitch" triangle "%$pitch") ;;
            # A plucked string.
            pluck) tones+=(pluck "%$pitch") ;;
            # A music box: a plucked tone with a sine an octave up.
            box) tones+=(pluck "%$pitch" sine "%$((pitch + 12))") ;;
            *) fail "unknown instrument '$instrument'" ;;
        esac
    done
    # Each instrument's gain evens out how loud a line of it sounds: a bell
    # dies away at once while a bass or a flute holds its level, so at the
    # same volume in a score the held ones would bury the tune. A score's
    # volumes then set the balance alone (the tune at 1, the rest below).
    case $instrument in
        bell | box) echo "synth ${samples}s ${tones[*]} remix - gain -3 fade l 0.004 ${samples}s ${samples}s" ;;
        flute) echo "synth ${samples}s ${tones[*]} remix - gain -12 tremolo 5 12 fade h 0.03 ${samples}s 0.06" ;;
        bass) echo "synth ${samples}s ${tones[*]} remix - gain -16 fade h 0.01 ${samples}s 0.05" ;;
        pad) echo "synth ${samples}s ${tones[*]} remix - gain -11 fade h 0.12 ${samples}s 0.2" ;;
        pluck) echo "synth ${samples}s ${tones[*]} remix - gain -12 fade h 0.002 ${samples}s 0.03" ;;
    esac
}

# --- read the score ---
tempo=
transpose=0
reverb="40 50 60"
declare -A instrument_of volume_of section_tokens patterns
tracks=()
sections=()
form=()
current=
line_number=0
instruments=" bell flute bass pad pluck box "
# A "#" starts a comment at the start of a line or after a space; within a
# note it is a sharp.
uncommented() {
    local line=$1
    [[ $line == \#* ]] && line=
    echo "${line%%[[:space:]]#*}"
}
# The score with its includes in place, each line tagged with where it came from.
expand() {
    local file=$1 number=0 line words
    while IFS= read -r line || [ -n "$line" ]; do
        number=$((number + 1))
        read -r -a words <<< "$(uncommented "$line")"
        if [ "${words[0]:-}" = include ]; then
            # Relative to the including file, unless absolute.
            if [[ ${words[1]} == /* ]]; then
                expand "${words[1]}"
            else
                expand "$(dirname "$file")/${words[1]}"
            fi
        else
            printf '%s:%s\t%s\n' "$file" "$number" "$line"
        fi
    done < "$file"
}
expand "$score" > "$work/expanded"
while IFS=$'\t' read -r line_number line || [ -n "$line" ]; do
    read -r -a words <<< "$(uncommented "$line")"
    [ ${#words[@]} -eq 0 ] && continue
    case ${words[0]} in
        tempo) tempo=${words[1]} ;;
        transpose) transpose=${words[1]} ;;
        reverb) reverb=${words[*]:1} ;;
        sound)
            [ ${#words[@]} -eq 4 ] || fail "$line_number: sound <track> <instrument> <volume>"
            [[ $instruments == *" ${words[2]} "* ]] || fail "$line_number: no instrument '${words[2]}'"
            if [ -z "${instrument_of[${words[1]}]:-}" ]; then
                tracks+=("${words[1]}")
            fi
            instrument_of[${words[1]}]=${words[2]}
            volume_of[${words[1]}]=${words[3]}
            ;;
        section)
            current=${words[1]}
            sections+=("$current")
            ;;
        form) form=("${words[@]:1}") ;;
        pattern) patterns[${words[1]}]=${words[*]:2} ;;
        *)
            [ -n "$current" ] || fail "$line_number: a track line before any section"
            [ -n "${instrument_of[${words[0]}]:-}" ] || fail "$line_number: no sound for the track '${words[0]}'"
            for token in "${words[@]:1}"; do
                if [[ $token == @* ]]; then
                    [ -n "${patterns[${token#@}]:-}" ] || fail "$line_number: no pattern '${token#@}'"
                    token=${patterns[${token#@}]}
                fi
                section_tokens[$current/${words[0]}]+=" $token"
            done
            ;;
    esac
done < "$work/expanded"
[ -n "$tempo" ] || fail "no tempo"
[ ${#form[@]} -gt 0 ] || fail "no form"
# Whole samples to a quarter beat, so every track of a section ends together.
quarter=$(((rate * 60 + tempo * 2) / (tempo * 4)))

# --- render each track's notes, each distinct note once ---
declare -A rendered
declare -A track_files
note_count=0
for section in "${form[@]}"; do
    [[ " ${sections[*]} " == *" $section "* ]] || fail "the form names an unknown section '$section'"
    section_quarters=
    for track in "${tracks[@]}"; do
        quarters=0
        for token in ${section_tokens[$section/$track]:-}; do
            [[ $token =~ ^([a-g#0-9+]+|r|kick|snare|hat|tick):([0-9]+(\.[0-9]+)?)$ ]] ||
                fail "section $section, track $track: '$token' is not <note>:<beats>"
            notes=${BASH_REMATCH[1]}
            quarters_of "${BASH_REMATCH[2]}" ||
                fail "section $section, track $track: '$token' is not in quarter beats"
            length=$quarters_count
            quarters=$((quarters + length))
            samples=$((length * quarter))
            instrument=${instrument_of[$track]}
            if [ "$notes" = r ]; then
                key=rest-$samples
            elif [[ $notes =~ ^(kick|snare|hat|tick)$ ]]; then
                key=$notes-$samples
                instrument=$notes
            else
                pitches=()
                IFS=+ read -r -a names <<< "$notes"
                for name in "${names[@]}"; do
                    semitones "$name"
                    pitches+=("$semitone")
                done
                key=$instrument-${pitches[*]}-$samples
                key=${key// /_}
            fi
            if [ -z "${rendered[$key]:-}" ]; then
                file=$work/note$note_count.wav
                note_count=$((note_count + 1))
                if [[ $key == rest-* ]]; then
                    sox -r $rate -n -c 1 -e floating-point -b 32 "$file" trim 0 "${samples}s"
                else
                    read -r -a chain <<< "$(note_chain "$instrument" "$samples" "${pitches[@]}")"
                    sox -V1 -R -r $rate -n -c 1 -e floating-point -b 32 "$file" "${chain[@]}"
                fi
                rendered[$key]=$file
            fi
            track_files[$track]+=" ${rendered[$key]}"
        done
        if [ "$quarters" -eq 0 ]; then
            continue
        fi
        if [ -z "$section_quarters" ]; then
            section_quarters=$quarters
        elif [ "$quarters" -ne "$section_quarters" ]; then
            fail "section $section: the track $track has $quarters quarter beats, another $section_quarters"
        fi
    done
    [ -n "$section_quarters" ] || fail "section $section is empty"
    # Tracks the section leaves out rest through it.
    for track in "${tracks[@]}"; do
        if [ -z "${section_tokens[$section/$track]:-}" ]; then
            file=$work/rest-$section.wav
            [ -f "$file" ] || sox -r $rate -n -c 1 -e floating-point -b 32 "$file" trim 0 "$((section_quarters * quarter))s"
            track_files[$track]+=" $file"
        fi
    done
done

# --- join, mix, loop, level, encode ---
mix_room=0.25
mix_inputs=()
for track in "${tracks[@]}"; do
    read -r -a files <<< "${track_files[$track]}"
    if [ ${#files[@]} -eq 1 ]; then
        cp "${files[0]}" "$work/track-$track.wav"
    else
        sox "${files[@]}" "$work/track-$track.wav"
    fi
    # sox adds in fixed point: the tracks are mixed well below full scale
    # and brought up by the loudness step only at the end.
    mix_inputs+=(-v "$(awk -v volume="${volume_of[$track]}" -v room="$mix_room" 'BEGIN { print volume * room }')"
        "$work/track-$track.wav")
done
if [ ${#tracks[@]} -eq 1 ]; then
    sox "${mix_inputs[@]}" "$work/round.wav"
else
    sox -m "${mix_inputs[@]}" "$work/round.wav"
fi
length=$(soxi -s "$work/round.wav")
read -r -a reverb_arguments <<< "$reverb"
# (sox cannot tell the reverb's length beforehand and warns of the trim.)
sox -V1 "$work/round.wav" "$work/round.wav" "$work/twice.wav" gain -3 reverb "${reverb_arguments[@]}" trim "${length}s" "${length}s"
[ "$(soxi -s "$work/twice.wav")" -eq "$length" ] || fail "the loop did not come out $length samples long"
"$loudness" music "$work/twice.wav" "$work/final.wav"
mkdir -p "$(dirname "$output")"
oggenc -Q -q 4 -o "$output.tmp" "$work/final.wav"
mv "$output.tmp" "$output"
