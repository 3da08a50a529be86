#!/usr/bin/env bash
# Cost of answering 200 key test questions through the real key test window, against the
# same key events delivered to an empty window: wall clock (median of RUNS) and
# instructions counted by callgrind.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BREVIK_BUILD_DIR:-$root/build}"
# BREVIK_BENCH_SMOKE: one short run of each phase on what the suite has built.
runs="${RUNS:-5}"
[ -n "${BREVIK_BENCH_SMOKE:-}" ] && runs=1
[ -n "${BREVIK_BENCH_SMOKE:-}" ] || "$root/scripts/build.sh" >/dev/null
bench="$build/bench/keytest_bench"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for _ in $(seq "$runs"); do "$bench" app >>"$work/wall"; done
measured=$(awk '/^questions measured:/ {print $3 + 0; exit}' "$work/wall")
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
echo "wall clock, median of $runs runs:"
echo "  key test window: $(grep 'key test window' "$work/wall" | awk '{print $4}' | median) us per question"
echo "  empty window:    $(grep 'empty window' "$work/wall" | awk '{print $3}' | median) us per question"
echo "  ratio (median of the runs' ratios): $(grep '^ratio' "$work/wall" | awk '{print $2}' | median)"

count() {
  valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$work/cg.$1" "$bench" "$1" >/dev/null 2>"$work/cg.$1.err" ||
    { cat "$work/cg.$1.err" >&2; exit 1; }
  grep -E '^(summary|totals):' "$work/cg.$1" | head -1 | awk '{print $2}'
}
app=$(count app)
bare=$(count bare)
echo "instructions (callgrind):"
echo "  key test window: $((app / measured)) per question"
echo "  empty window:    $((bare / measured)) per question"
echo "  ratio: $(awk -v a="$app" -v b="$bare" 'BEGIN {printf "%.2f", a/b}')"
