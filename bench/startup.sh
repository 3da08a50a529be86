#!/usr/bin/env bash
# Start-up time of Brevik against a minimal Qt Widgets program, under Xvfb: the time
# from starting each program to its main window being mapped, and the CPU time it used by
# then (which compares better on a loaded machine; threads that have ended are not
# counted), median over RUNS runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BREVIK_BUILD_DIR:-$root/build}"
# BREVIK_BENCH_SMOKE: one run of each program on what the suite has built.
runs="${RUNS:-15}"
[ -n "${BREVIK_BENCH_SMOKE:-}" ] && runs=1
[ -n "${BREVIK_BENCH_SMOKE:-}" ] || "$root/scripts/build.sh" >/dev/null

display=":$((200 + RANDOM % 300))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
work="$(mktemp -d)"
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
export DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_DATA_HOME="$work/share"
cp -r "$build/share/brevik" "$work/program"

probe="$build/bench/startup_probe"
for _ in $(seq "$runs"); do
  "$probe" "Brevik 2.0 - General Key Tests" "$build/brevik" --program-folder "$work/program" >>"$work/brevik"
  "$probe" "Minimal" "$build/bench/minimal_window" empty >>"$work/empty"
  "$probe" "Minimal" "$build/bench/minimal_window" hello >>"$work/hello"
  "$probe" "Minimal" "$build/bench/minimal_window" controls >>"$work/controls"
done
# median COLUMN FILE
median() { awk -v c="$1" '{print $c}' "$2" | sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
ratio() { awk -v b="$1" -v m="$2" 'BEGIN {printf "%.2f", b/m}'; }
echo "runs: $runs (median; wall = start to mapped window, cpu = CPU time the program used by then)"
for column in 1 2; do
  label=$([ "$column" = 1 ] && echo wall || echo cpu)
  b=$(median "$column" "$work/brevik")
  e=$(median "$column" "$work/empty")
  h=$(median "$column" "$work/hello")
  c=$(median "$column" "$work/controls")
  echo "$label: Brevik ${b} ms; empty window ${e} ms (ratio $(ratio "$b" "$e")); hello-world ${h} ms (ratio $(ratio "$b" "$h"));" \
    "the main window's controls alone ${c} ms (ratio to hello-world $(ratio "$c" "$h"))"
done
