#!/usr/bin/env bash
# bench/window_idle.sh [BUILD_DIR] [SECONDS]
# The window program while its ticker runs, under a virtual X display (Xvfb):
# the processor time of all its threads over SECONDS (default 20) from
# /proc/PID/task/*/stat, as a share of one core; its peak memory (VmHWM) and
# its number of threads. It runs in a temporary directory with the bundled data
# (BUILD_DIR/data, or $HOROSKOP_BENCH_DATA) and the test fixture's personal data file.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
seconds="${2:-20}"
build=$(realpath "$build")
program="$build/horoskop"
[ -x "$program" ] || { echo "no window program in $build: build it first" >&2; exit 2; }
command -v Xvfb >/dev/null || { echo "no Xvfb: scripts/setup installs it" >&2; exit 2; }

work=$(mktemp -d)
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
cp "${HOROSKOP_BENCH_DATA:-$build/data}"/*.vga "$work"/
cp tests/fixtures/basic/daten.vga "$work"/
sleep 1

cd "$work"
DISPLAY="$display" "$program" </dev/null >/dev/null 2>&1 &
pid=$!
sleep 3  # the main screen is up and the ticker runs

ticks() {
  local total=0 fields
  for stat in /proc/"$pid"/task/*/stat; do
    read -ra fields < <(sed 's/.*) //' "$stat")
    total=$((total + fields[11] + fields[12]))  # utime + stime
  done
  echo "$total"
}
before=$(ticks)
sleep "$seconds"
after=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "processor: %.2f %% of one core over %d s\n", 100 * t / hz / s, s }'
grep -E '^(VmHWM|Threads)' /proc/"$pid"/status
