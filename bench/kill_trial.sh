#!/usr/bin/env bash
# The kill -9 trial: a practice round, and a parent's delete of a learner in
# the chooser, each killed (SIGKILL, as a crash or a power cut ends the game)
# at set moments and then started cleanly; prints, per game binary, what the
# store held at the kill, what the starts left and whether a start told of a
# loss. Given several binaries, every moment is run for each in turn (the
# order alternating), so all of them meet the same load on the machine.
#
#   bench/kill_trial.sh [--work DIR] [--shim FILE] [--only round|removal] GAME...
#
# GAME is a game binary with its bundle beside it (a debug build is fine:
# moments are wall time, and a headless run plays game time as fast as it
# can). --work keeps every folder and log there (default: a temporary folder,
# removed at the end). --shim is the launch shim of the game tests
# (tests/support/LaunchShim.c), built here when not given; without it the
# two "rename held" moments are skipped. Reads the stores with the sqlite3
# command, else python3's sqlite3 module, always on copies of the files so
# nothing of this script touches the game's; the removal's watch is python3
# (a shell loop when there is none).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"

work=""
shim=""
only=""
games=()
while [ $# -gt 0 ]; do
  case "$1" in
    --work) work="$2"; shift 2 ;;
    --shim) shim="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    -*) echo "kill_trial: unknown argument $1" >&2; exit 2 ;;
    *) games+=("$(realpath "$1")"); shift ;;
  esac
done
if [ ${#games[@]} -eq 0 ]; then
  echo "usage: bench/kill_trial.sh [--work DIR] [--shim FILE] [--only round|removal] GAME..." >&2
  exit 2
fi
for game in "${games[@]}"; do
  [ -x "$game" ] || { echo "kill_trial: no game binary at $game" >&2; exit 1; }
done
if [ -z "$work" ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"
work="$(realpath "$work")"

practice="$repo/tests/fixtures/board/practice.taps"
store=quorvane-model.sqlite
list_name=com.quorvane.students
# What a start tells only when answers or learners were lost.
loss_told='Alert "Oops!"|Some answers were missing|The learners were missing|Spare copy not kept'

if [ -z "$shim" ] && command -v cc >/dev/null 2>&1; then
  shim="$work/launch_shim.so"
  cc -shared -fPIC -O1 -o "$shim" "$repo/tests/support/LaunchShim.c" -ldl 2>/dev/null || shim=""
fi

# q FILE SQL: the rows, '|' between columns; nothing when the file cannot be read.
if command -v sqlite3 >/dev/null 2>&1; then
  q() { sqlite3 -batch -noheader "$1" "$2" 2>/dev/null || true; }
else
  q() {
    python3 - "$1" "$2" <<'EOF' 2>/dev/null || true
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for row in db.execute(sys.argv[2]):
    print("|".join("" if v is None else str(v) for v in row))
EOF
  }
fi

answers_sql="SELECT s.login, g.equation, g.result, g.duration FROM GameLog g LEFT JOIN Student s ON s.pk = g.student"

# peek DATA LOOK [alone]: the store's files copied into LOOK (with "alone",
# the file without its log), so a query never opens the game's own files.
peek() {
  [ -d "$2" ] || mkdir -p "$2"
  local suffixes=("" -wal -shm) from=() stale=()
  [ "${3:-}" = alone ] && suffixes=("")
  for suffix in -wal -shm; do
    if [ -e "$2/$store$suffix" ] && { [ "${3:-}" = alone ] || [ ! -e "$1/$store$suffix" ]; }; then
      stale+=("$2/$store$suffix")
    fi
  done
  for suffix in "${suffixes[@]}"; do
    if [ -e "$1/$store$suffix" ]; then from+=("$1/$store$suffix"); fi
  done
  if [ ${#stale[@]} -gt 0 ]; then rm -f "${stale[@]}"; fi
  if [ ${#from[@]} -gt 0 ]; then cp -f "${from[@]}" "$2/" 2>/dev/null || true; fi
}

# answers FILE: every answer, one a line, in one order.
answers() {
  [ -e "$1" ] || return 0
  q "$1" "$answers_sql" | LC_ALL=C sort
}

# The wall clock in microseconds, into $now: no subshell, so no fork delays a kill.
clock() {
  local t=$EPOCHREALTIME
  now=$((10#${t/./}))
}
sleep_until() {
  clock
  local left=$(($1 - now))
  if [ "$left" -gt 0 ]; then sleep "$(printf '%d.%06d' $((left / 1000000)) $((left % 1000000)))"; fi
}

# The loss a start's log tells, in a word; "-" when none.
told() {
  local found
  found=$(grep -o -E "$loss_told" "$1" 2>/dev/null | sed -e 's/Alert "Oops!"/Oops!/' \
    -e 's/Some answers were missing/answers-missing/' -e 's/The learners were missing/learners-missing/' \
    -e 's/Spare copy not kept/spare-not-kept/' | sort -u | paste -sd+ || true)
  echo "${found:--}"
}

# A start to its clean exit, as the store tests make one.
clean_start() { # GAME DATA LOG
  env XDG_DATA_HOME="$2-xdg" "$1" --headless --seed 3 --seconds 2 --data-dir "$2" >"$3" 2>&1 || echo "exit $?" >>"$3.rc"
}

# The sibling apps' learner list, as the game reads it.
share() { # DATA JSON
  mkdir -p "$1-xdg/quorvane-shared"
  printf '{"name":"%s","persistent":true,"items":{"%s":"%s"}}' "$list_name" "$list_name" \
    "$(printf '%s' "$2" | base64 -w0)" >"$1-xdg/quorvane-shared/$list_name.pasteboard"
}

# The list's records of kidb as "deleted"/"kept", '+' between several.
list_kidb() {
  local file="$1-xdg/quorvane-shared/$list_name.pasteboard" text
  text=$(sed -n "s/.*\"$list_name\":\"\([^\"]*\)\".*/\1/p" "$file" 2>/dev/null | base64 -d 2>/dev/null || true)
  local records
  records=$(tr '{' '\n' <<<"$text" | grep -i '"name":"kidb"' | grep -o '"deleted":[a-z]*' \
    | sed -e 's/"deleted":true/deleted/' -e 's/"deleted":false/kept/' | paste -sd+ || true)
  echo "${records:-none}"
}

# The game binaries' short names: the folder holding each.
tag_of() { basename "$(dirname "$1")"; }

# Runs `$1 GAME INDEX` for every game, the order alternating with INDEX.
each_game() {
  local step=$1 index=$2 order=("${games[@]}")
  if [ $((index % 2)) -eq 1 ]; then
    order=()
    for ((i = ${#games[@]} - 1; i >= 0; i--)); do order+=("${games[i]}"); done
  fi
  for game in "${order[@]}"; do "$step" "$game" "$index"; done
}

# --- A round killed -----------------------------------------------------
round_moments=(0.4 0.8 1.2 1.6 2.0 2.6 3 4 6 8 12)

round_at() { # GAME INDEX
  local game=$1 moment=${round_moments[$2]} tag
  tag=$(tag_of "$game")
  local data="$work/$tag/round-$moment/data"
  rm -rf "$data" "$data-xdg"
  mkdir -p "$data"
  local t0 pid status ended=""
  clock
  t0=$now
  env XDG_DATA_HOME="$data-xdg" "$game" --headless --seed 7 --screen VortleScene --taps "$practice" \
    --seconds 60 --data-dir "$data" >"$data-kill.log" 2>&1 &
  pid=$!
  sleep_until $((t0 + $(awk "BEGIN { printf \"%d\", $moment * 1000000 }")))
  # Timed as sent: reaping an ASan process's mappings takes a while.
  clock
  kill -KILL "$pid" 2>/dev/null || true
  local at_ms=$(((now - t0) / 1000))
  status=0
  wait "$pid" 2>/dev/null || status=$?
  [ "$status" -ne 137 ] && ended=" (ended $status)"

  # The store as the kill left it: with its log, and the file alone.
  peek "$data" "$data-look"
  answers "$data-look/$store" >"$data-at-kill.txt"
  peek "$data" "$data-look-alone" alone
  local at_kill alone wal
  at_kill=$(wc -l <"$data-at-kill.txt")
  alone=$(answers "$data-look-alone/$store" | wc -l)
  wal=$(stat -c %s "$data/$store-wal" 2>/dev/null || echo -)
  [ -e "$data/$store" ] || { at_kill="no store"; alone="-"; }

  clean_start "$game" "$data" "$data-start.log"
  peek "$data" "$data-look"
  answers "$data-look/$store" >"$data-after.txt"
  local after kept equal copy
  after=$(wc -l <"$data-after.txt")
  if [ -z "$(LC_ALL=C comm -23 "$data-at-kill.txt" "$data-after.txt")" ]; then kept=yes; else kept=NO; fi
  if [ -e "$data/$store.last-good" ]; then
    cp "$data/$store.last-good" "$data-look/copy.sqlite"
    answers "$data-look/copy.sqlite" >"$data-copy.txt"
    copy=$(wc -l <"$data-copy.txt")
    if cmp -s "$data-copy.txt" "$data-after.txt"; then equal=yes; else equal="NO ($copy)"; fi
  else
    equal="no copy"
  fi
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$moment" "$at_ms$ended" "$at_kill" "$alone" "$wal" \
    "$after" "$equal" "$(told "$data-start.log")" >>"$work/$tag/round.tsv"
  printf '%s\n' "$kept" >>"$work/$tag/round-kept.txt"
  echo "kill_trial: $tag round at ${moment}s: killed at ${at_ms} ms$ended, $at_kill at kill, $after after" >&2
}

round_table() { # GAME
  local tag
  tag=$(tag_of "$1")
  echo
  echo "== $tag: a practice round killed (seed 7), then a clean start"
  {
    printf 'moment s\tkilled at ms\tanswers at kill\tfile alone\t-wal bytes\tafter start\tcopy equal\tloss told\n'
    cat "$work/$tag/round.tsv"
  } | column -t -s $'\t'
  local total kept equal alerts
  total=$(wc -l <"$work/$tag/round.tsv")
  kept=$(grep -c '^yes$' "$work/$tag/round-kept.txt" || true)
  equal=$(cut -f7 "$work/$tag/round.tsv" | grep -c '^yes$' || true)
  alerts=$(cut -f8 "$work/$tag/round.tsv" | grep -vc '^-$' || true)
  echo "$tag round: $kept of $total kept every answer saved at the kill, copy equal to the store in $equal of $total, a loss told in $alerts of $total"
}

# --- A removal killed ---------------------------------------------------
kida_and_kidb='[{"name":"Kida","grade":"G1","active":true,"deleted":false},{"name":"Kidb","grade":"G1","active":false,"deleted":false}]'

# `count` answers of one play of `login`, written by another program, as the
# store tests write them (numbered from `first`, so no two plays' answers
# read as the same).
add_answers() { # STORE LOGIN COUNT FIRST
  local learner="(SELECT pk FROM Student WHERE login = '$2')" play=$((900 + ($4 - 9000) / 100)) i
  local sql="BEGIN; INSERT INTO GamePlay (entityId, student, startDate) VALUES ($play, $learner, 1000);
INSERT INTO GamePlaySkill (entityId, gamePlay) VALUES ($play, last_insert_rowid());"
  for ((i = $4; i < $4 + $3; i++)); do
    sql+="INSERT INTO GameLog (entityId, gamePlaySkill, student, equation, result) VALUES ($i,
(SELECT max(pk) FROM GamePlaySkill), $learner, '$((i - 9000))+1', 1);"
  done
  if command -v sqlite3 >/dev/null 2>&1; then
    sqlite3 -batch "$1" "$sql COMMIT;"
  else
    python3 -c 'import sqlite3, sys; db = sqlite3.connect(sys.argv[1]); db.isolation_level = None; db.executescript(sys.argv[2])' "$1" "$sql COMMIT;"
  fi
}

# kida and kidb from the sibling apps' list, each with answers of her own,
# to a clean exit: the folder every removal starts from.
removal_template() { # GAME
  local tag
  tag=$(tag_of "$1")
  local data="$work/$tag/removal-template/data"
  rm -rf "$data" "$data-xdg"
  mkdir -p "$data"
  share "$data" "$kida_and_kidb"
  clean_start "$1" "$data" "$data-first.log"
  add_answers "$data/$store" kida 2 9000
  add_answers "$data/$store" kidb 3 9100
  clean_start "$1" "$data" "$data-second.log"
  peek "$data" "$data-look"
  answers "$data-look/$store" | grep '^kida|' >"$data-kida.txt" || true
}

# The chooser's delete of kidb (the gate's digits are those of seed 7): the
# delete fixture of the learner identity story, cut before kidb is made again.
# The run then ends within a second of wall time (idle game time races
# ahead), so the later kills may meet its exit or come after it.
write_delete_taps() {
  sed -n '/^#/d; /^8.0 /{p; q}; p' "$repo/tests/fixtures/flows/chooser-delete-Kidb-new-kidb.taps" >"$work/chooser-delete-Kidb.taps"
}

# The watch that kills: a process of its own polling copies of the store
# every few ms (a shell loop of cp and sqlite3 polls every 100 to 250 ms on
# a loaded machine, too coarse for a write that follows within that).
# Prints "gone-ms killed-ms polls"; gone-ms "-" when the marker was awaited.
watch_py='
import os, shutil, signal, sqlite3, sys, time
pid, t0, data, look, held, delay = int(sys.argv[1]), int(sys.argv[2]) / 1e6, *sys.argv[3:6], int(sys.argv[6]) / 1e6
store = "quorvane-model.sqlite"

def running():
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False

# A copy caught mid-write reads as nothing, never as the row gone.
def kidb_gone():
    os.makedirs(look, exist_ok=True)
    for suffix in ("", "-wal", "-shm"):
        copy = os.path.join(look, store + suffix)
        if os.path.exists(copy):
            os.remove(copy)
        try:
            shutil.copyfile(os.path.join(data, store + suffix), copy)
        except OSError:
            pass
    try:
        db = sqlite3.connect(os.path.join(look, store))
        try:
            return db.execute("SELECT count(*) FROM Student WHERE login = ?", ("kidb",)).fetchone()[0] == 0
        finally:
            db.close()
    except sqlite3.Error:
        return False

gone, polls = "-", 0
while running() and time.time() - t0 < 120:
    if held:
        if os.path.exists(held):
            break
    else:
        polls += 1
        if kidb_gone():
            now = time.time()
            gone = round((now - t0) * 1000)
            if delay:
                time.sleep(max(0.0, now + delay - time.time()))
            break
    time.sleep(0.002)
killed = time.time()
try:
    os.kill(pid, signal.SIGKILL)
except ProcessLookupError:
    pass
print(gone, round((killed - t0) * 1000), polls)
'

removal_moments=("row gone" "+10 ms" "+30 ms" "+100 ms" "+300 ms" "+1 s" "list rename held" "copy rename held" "no kill")

removal_at() { # GAME INDEX
  local game=$1 moment=${removal_moments[$2]} tag
  tag=$(tag_of "$game")
  local name=${moment// /-}
  name=${name//+/}
  local data="$work/$tag/removal-$name/data" template="$work/$tag/removal-template/data"
  rm -rf "$data" "$data-xdg"
  mkdir -p "$(dirname "$data")"
  cp -a "$template" "$data"
  cp -a "$template-xdg" "$data-xdg"
  if [[ "$moment" = *"rename held" ]] && [ -z "$shim" ]; then
    printf '%s\t%s\t\t\t\t\t\t\t\n' "$moment" "skipped: no shim" >>"$work/$tag/removal.tsv"
    return
  fi
  # Held: the rename of the shared list (written after the store), or of
  # the last good copy at the exit that follows the delete.
  local preload=() held="$data-held" onto=""
  case "$moment" in
    "list rename held") onto="$list_name.pasteboard" ;;
    "copy rename held") onto="$store.last-good" ;;
  esac
  if [ -n "$onto" ]; then
    preload=(LD_PRELOAD="$shim" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
      QUORVANE_SHIM_HOLD_RENAME_ONTO="$onto" QUORVANE_SHIM_HELD_MARKER="$held")
  fi
  local t0 pid status ended="" gone_ms="-" delay_us=0 polls=0
  case "$moment" in
    "+10 ms") delay_us=10000 ;; "+30 ms") delay_us=30000 ;; "+100 ms") delay_us=100000 ;;
    "+300 ms") delay_us=300000 ;; "+1 s") delay_us=1000000 ;;
  esac
  clock
  t0=$now
  env "${preload[@]}" XDG_DATA_HOME="$data-xdg" "$game" --headless --seed 7 --taps "$work/chooser-delete-Kidb.taps" \
    --seconds 30 --data-dir "$data" >"$data-kill.log" 2>&1 &
  pid=$!
  local at_ms="-"
  if [ "$moment" != "no kill" ] && command -v python3 >/dev/null 2>&1; then
    local watched
    watched=$(python3 -c "$watch_py" "$pid" "$t0" "$data" "$data-poll" "${onto:+$held}" "$delay_us")
    read -r gone_ms at_ms polls <<<"$watched"
  elif [ "$moment" != "no kill" ]; then
    # Watched on copies of the store, every few ms; a copy caught mid-write
    # reads as nothing, never as the row gone.
    while kill -0 "$pid" 2>/dev/null && clock && [ $((now - t0)) -lt 120000000 ]; do
      if [ -n "$onto" ]; then
        [ -e "$held" ] && break
      else
        peek "$data" "$data-poll"
        polls=$((polls + 1))
        if [ "$(q "$data-poll/$store" "SELECT count(*) FROM Student WHERE login = 'kidb'")" = 0 ]; then
          clock
          gone_ms=$(((now - t0) / 1000))
          [ "$delay_us" -gt 0 ] && sleep_until $((now + delay_us))
          break
        fi
      fi
      sleep 0.002
    done
    clock
    kill -KILL "$pid" 2>/dev/null || true
    at_ms=$(((now - t0) / 1000))
  fi
  status=0
  wait "$pid" 2>/dev/null || status=$?
  clock
  [ "$moment" = "no kill" ] && at_ms=$(((now - t0) / 1000))
  [ "$status" -ne 137 ] && ended=" (ended $status)"

  peek "$data" "$data-look"
  local kidb_at list_at
  kidb_at=$(q "$data-look/$store" "SELECT count(*) FROM Student WHERE login = 'kidb'")
  list_at=$(list_kidb "$data")
  local kidb_after=() kida_whole=() alerts=() kidb_answers=0
  for start in 1 2; do
    clean_start "$game" "$data" "$data-start$start.log"
    peek "$data" "$data-look"
    kidb_after+=("$(q "$data-look/$store" "SELECT count(*) FROM Student WHERE login = 'kidb'")")
    kidb_answers=$(answers "$data-look/$store" | grep -c '^kidb|' || true)
    if answers "$data-look/$store" | grep '^kida|' | cmp -s - "$template-kida.txt"; then
      kida_whole+=(yes)
    else
      kida_whole+=("NO ($(answers "$data-look/$store" | grep -c '^kida|' || true))")
    fi
    alerts+=("$(told "$data-start$start.log")")
  done
  local copy_kidb="-"
  if [ -e "$data/$store.last-good" ]; then
    cp "$data/$store.last-good" "$data-look/copy.sqlite"
    copy_kidb=$(q "$data-look/copy.sqlite" "SELECT count(*) FROM Student WHERE login = 'kidb'")
  fi
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$moment" "$gone_ms" "$at_ms$ended" "$kidb_at" "$list_at" \
    "${kidb_after[0]}/${kidb_after[1]}$([ "$kidb_answers" -gt 0 ] && echo " ($kidb_answers answers)")" "$copy_kidb" "${kida_whole[0]}/${kida_whole[1]}" "$(list_kidb "$data")" \
    "${alerts[0]}/${alerts[1]}" >>"$work/$tag/removal.tsv"
  echo "kill_trial: $tag removal $moment: gone at $gone_ms ms, killed at $at_ms ms$ended, $polls polls, kidb ${kidb_at:-?} at kill, ${kidb_after[*]} after" >&2
}

removal_table() { # GAME
  local tag
  tag=$(tag_of "$1")
  echo
  echo "== $tag: kidb deleted in the chooser (seed 7), killed, then two clean starts"
  echo "   (kida and kidb from the shared list, $(wc -l <"$work/$tag/removal-template/data-kida.txt") answers of kida's and 3 of kidb's, a clean exit)"
  {
    printf 'moment\trow gone at ms\tkilled at ms\tkidb at kill\tlist at kill\tkidb after 1/2\tkidb in copy\tkida whole 1/2\tlist after\tloss told 1/2\n'
    cat "$work/$tag/removal.tsv"
  } | column -t -s $'\t'
  local total gone whole listed alerts
  total=$(grep -vc 'skipped' "$work/$tag/removal.tsv" || true)
  gone=$(cut -f6 "$work/$tag/removal.tsv" | grep -c '^0/0$' || true)
  whole=$(cut -f8 "$work/$tag/removal.tsv" | grep -c '^yes/yes$' || true)
  listed=$(cut -f9 "$work/$tag/removal.tsv" | grep -c '^deleted$' || true)
  alerts=$(cut -f10 "$work/$tag/removal.tsv" | grep -vc -e '^-/-$' -e '^$' || true)
  echo "$tag removal: kidb gone after both starts in $gone of $total, kida whole in $whole of $total, the list names kidb deleted in $listed of $total, a loss told in $alerts of $total"
}

# The loss lines the starts told, with the log line before each, for a look.
told_lines() { # GAME
  local tag
  tag=$(tag_of "$1")
  local logs
  logs=$(grep -l -E "$loss_told" "$work/$tag"/*/data-start*.log 2>/dev/null || true)
  [ -z "$logs" ] && return 0
  echo
  echo "$tag: what the starts that told a loss said"
  for log in $logs; do
    echo "  ${log#"$work/$tag/"}:"
    grep -B1 -E "$loss_told" "$log" | cut -c1-400 | sed 's/^/    /'
  done
}

for game in "${games[@]}"; do
  tag=$(tag_of "$game")
  mkdir -p "$work/$tag"
  rm -f "$work/$tag/round.tsv" "$work/$tag/round-kept.txt" "$work/$tag/removal.tsv"
done
if [ "$only" != removal ]; then
  for index in "${!round_moments[@]}"; do each_game round_at "$index"; done
fi
if [ "$only" != round ]; then
  write_delete_taps
  for game in "${games[@]}"; do removal_template "$game"; done
  for index in "${!removal_moments[@]}"; do each_game removal_at "$index"; done
fi
for game in "${games[@]}"; do
  [ "$only" != removal ] && round_table "$game"
  [ "$only" != round ] && removal_table "$game"
  told_lines "$game"
done
echo
echo "kill_trial: folders and logs in $work"
