#!/usr/bin/env bash
# bench/soak.sh [BUILD_DIR]
# Soak runs of horoskop-sim on the bundled data (BUILD_DIR/data, default build
# build/release), each checked for its end and its files, with the peak memory
# (maximum resident set size, /usr/bin/time -v) of each:
#   1. the ticker for 1 virtual hour, then for 24 virtual hours: memory must not
#      grow with the length of the run;
#   2. one restart, then twenty restarts through the final key "L", each with a
#      new entry in the form; the run ends with Ctrl+Break at the last final
#      key, so that the average file stays: the personal data file must hold the
#      last entry and the average file its one line, and memory must not grow
#      with the number of restarts.
# Takes a few seconds; not part of the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
sim="$build/tools/horoskop-sim"
[ -x "$sim" ] || sim="$build/horoskop-sim"
[ -x "$sim" ] || { echo "no horoskop-sim in $build: build it first (cmake --build --preset release)" >&2; exit 2; }
[ -f "$build/data/1.vga" ] || { echo "no bundled data in $build/data" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

fresh_directory() {
  rm -rf "$work/run"
  mkdir "$work/run"
  cp "$build"/data/*.vga "$work/run"/
  cp tests/fixtures/basic/daten.vga "$work/run"/
}

# Runs the simulator in a fresh directory; sets status, peak_kb and seconds.
soak_run() {
  local keys="$1" max_seconds="$2"
  fresh_directory
  set +e
  /usr/bin/time -v -o "$work/time.log" "$sim" --dir "$work/run" --date 15.06.2026 --time 00:00:00 \
    --country 49 --keys "$keys" --max-seconds "$max_seconds" >"$work/console.log"
  status=$?
  set -e
  peak_kb=$(awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$work/time.log")
  seconds=$(awk '/Elapsed \(wall clock\)/ { print $NF }' "$work/time.log")
}

# The keys of one restart: stop the ticker, "L", then the form for entry n,
# with birth dates that run through the twelve signs.
restart_keys() {
  local n="$1"
  local month=$(( (n - 1) % 12 + 1 ))
  printf 'xLVORNAME%d\\rNACHNAME%d\\r10.%02d.19%02d\\rJ' "$n" "$n" "$month" $(( 50 + n ))
}

# The personal data file the last restart of `count` writes.
expected_personal_data() {
  local n="$1"
  local month=$(( (n - 1) % 12 + 1 ))
  local signs=("Steinbock" "Wassermann" "Fische" "Widder" "Stier" "Zwilling" "Krebs" $'L\x94we' "Jungfrau"
               "Waage" "Skorpion" $'Sch\x81tze')
  printf 'VORNAME%d\r\nNACHNAME%d\r\n10.%02d.19%02d\r\n%s\r\n' "$n" "$n" "$month" $(( 50 + n )) "${signs[$((month - 1))]}"
}

echo "== ticker"
for hours in 1 24; do
  soak_run "{WAIT $((hours * 3600))}x\\e" $((hours * 3600 + 600))
  [ "$status" -eq 0 ] || fail "the $hours-hour ticker run ended with status $status"
  [ ! -e "$work/run/durch.dat" ] || fail "the $hours-hour run left the average file behind"
  printf '%2d virtual hours: peak %6d KiB, %s s\n' "$hours" "$peak_kb" "$seconds"
  eval "ticker_peak_$hours=$peak_kb"
done
[ "$ticker_peak_24" -le $((ticker_peak_1 + 512)) ] || fail "memory grew from $ticker_peak_1 KiB (1 h) to $ticker_peak_24 KiB (24 h)"

echo "== restarts"
for count in 1 20; do
  keys=""
  for n in $(seq "$count"); do keys+=$(restart_keys "$n"); done
  soak_run "${keys}x{WAIT 600}{BREAK}" 3600
  [ "$status" -eq 130 ] || fail "the run of $count restarts ended with status $status, not by Ctrl+Break"
  expected_personal_data "$count" >"$work/expected.vga"
  cmp -s "$work/expected.vga" "$work/run/daten.vga" || fail "after $count restarts daten.vga does not hold the last entry"
  grep -qaE '^[ -][0-9]+'$'\r''$' "$work/run/durch.dat" && [ "$(wc -l <"$work/run/durch.dat")" -eq 1 ] ||
    fail "after $count restarts durch.dat is not one line with the average"
  printf '%2d restarts: peak %6d KiB, %s s\n' "$count" "$peak_kb" "$seconds"
  eval "restart_peak_$count=$peak_kb"
done
[ "$restart_peak_20" -le $((restart_peak_1 + 512)) ] || fail "memory grew from $restart_peak_1 KiB (1 restart) to $restart_peak_20 KiB (20)"

[ "$failures" -eq 0 ] && echo "soak: all checks passed" || { echo "soak: $failures checks failed"; exit 1; }
