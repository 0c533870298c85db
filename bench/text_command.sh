#!/usr/bin/env bash
# bench/text_command.sh [BUILD_DIR] [RUNS]
# horoskop --text and --json as a login script or a cron mail runs them: the
# whole process, from its start to the horoscope printed, in a folder that
# holds the bundled data (BUILD_DIR/data, made by the build) and the test
# fixture's personal data file, on today's date. Wall time is the median of
# RUNS runs of each (default 21), against cat of the same input files; the
# goal is 50 ms at most. Fails when a run does not end with the horoscope.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
runs="${2:-21}"
program=$(readlink -f "$build/horoskop")
goal_us=50000
[ -x "$program" ] || { echo "no window program in $build: build it first (cmake --build --preset release)" >&2; exit 2; }
[ -f "$build/data/water.vga" ] || { echo "no bundled data in $build/data: build it first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build"/data/*.vga "$work"/
cp tests/fixtures/basic/daten.vga "$work"/
inputs=(daten.vga herz.vga beruf.vga frei.vga haus.vga schiff.vga schule.vga kkk.vga recht.vga geld.vga klee.vga
        water.vga 2.vga)

run_program() { (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$program" "$1" >/dev/null); }
run_cat() { cat "${inputs[@]/#/$work/}" >/dev/null; }

# shellcheck source=bench/timing.sh
source bench/timing.sh

run_program --text  # warm the page cache and check that the run ends with the horoscope
text_times=() json_times=() cat_times=()
for _ in $(seq "$runs"); do
  text_times+=("$(elapsed_us run_program --text)")
  json_times+=("$(elapsed_us run_program --json)")
  cat_times+=("$(elapsed_us run_cat)")
done
text_us=$(printf '%s\n' "${text_times[@]}" | median)
json_us=$(printf '%s\n' "${json_times[@]}" | median)
cat_us=$(printf '%s\n' "${cat_times[@]}" | median)

printf 'horoskop --text  %8d us\n' "$text_us"
printf 'horoskop --json  %8d us\n' "$json_us"
printf 'cat              %8d us   (median of %d runs each)\n' "$cat_us" "$runs"
if [ "$text_us" -gt "$goal_us" ] || [ "$json_us" -gt "$goal_us" ]; then
  echo "slower than the goal of $goal_us us" >&2
  exit 1
fi
