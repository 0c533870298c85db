#!/usr/bin/env bash
# bench/whole_process.sh [BUILD_DIR] [RUNS]
# The whole process: horoskop-sim from its start to the end of a run that shows
# the main screen and ends at the first keys (one key stops the ticker, the next
# ends the program), against cat of the same input files. Both read from one
# temporary directory holding the bundled data (BUILD_DIR/data, made by the
# build) and the test fixture's personal data file. Wall time is the median of
# RUNS runs of each (default 21), measured around the process; the peak memory
# (maximum resident set size) comes from /usr/bin/time -v.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
runs="${2:-21}"
sim="$build/tools/horoskop-sim"
[ -x "$sim" ] || sim="$build/horoskop-sim"
[ -x "$sim" ] || { echo "no horoskop-sim in $build: build it first (cmake --build --preset release)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "no /usr/bin/time: scripts/setup installs it" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -f "$build/data/2.vga" ] && [ -f "$build/data/water.vga" ]; then
  cp "$build"/data/*.vga "$work"/
  data="bundled data of $build"
else
  cp tests/fixtures/basic/*.vga "$work"/
  data="the test fixture (no bundled data in $build)"
fi
cp tests/fixtures/basic/daten.vga "$work"/
inputs=(daten.vga herz.vga beruf.vga frei.vga haus.vga schiff.vga schule.vga kkk.vga recht.vga geld.vga klee.vga
        water.vga 2.vga)

run_sim() {
  "$@" "$sim" --dir "$work" --date 15.06.2026 --time 12:00:00 --country 49 --keys "xx" >/dev/null
}
run_cat() {
  "$@" cat "${inputs[@]/#/$work/}" >/dev/null
}

# shellcheck source=bench/timing.sh
source bench/timing.sh

peak_kb() {
  local log="$work/time.log"
  "$@" /usr/bin/time -v -o "$log" >/dev/null
  awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$log"
}

run_sim  # warm the page cache and check that the run ends normally
sim_times=() cat_times=()
for _ in $(seq "$runs"); do
  sim_times+=("$(elapsed_us run_sim)")
  cat_times+=("$(elapsed_us run_cat)")
done
sim_us=$(printf '%s\n' "${sim_times[@]}" | median)
cat_us=$(printf '%s\n' "${cat_times[@]}" | median)
sim_kb=$(peak_kb run_sim)
cat_kb=$(peak_kb run_cat)

echo "data: $data"
printf 'horoskop-sim  %8d us  peak %6d KiB\n' "$sim_us" "$sim_kb"
printf 'cat           %8d us  peak %6d KiB\n' "$cat_us" "$cat_kb"
awk -v s="$sim_us" -v c="$cat_us" 'BEGIN { printf "time ratio    %8.1f x   (median of '"$runs"' runs each)\n", s / c }'
