#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each (default 60), one after another, and prints per target the
# executions, executions per second (of the clock, and of the processor time the run got, which is the figure
# that holds on a busy machine) and the crashes found. Builds the fuzz tree first (build-fuzz/, clang,
# -DOVERPRINT_FUZZ=ON). Each target starts from its committed corpus (fuzz/corpus/NAME) and the seeds the
# program's writers make; new inputs go to build-fuzz/fuzz/work/NAME, crashing inputs to
# build-fuzz/fuzz/crashes/NAME: a crash is a fault to fix, its input then joins fuzz/corpus/NAME.
#   fuzz/run.sh [SECONDS] [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=build-fuzz
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
if [ ! -f $build/build.ninja ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOVERPRINT_FUZZ=ON \
    >/dev/null || exit 1
fi
nice -n 5 cmake --build $build --target fuzz -j"$(nproc)" >/dev/null || {
  echo "fuzz build failed" >&2
  exit 1
}
rm -rf $build/fuzz/seeds && $build/fuzz/fuzz_seeds $build/fuzz/seeds || exit 1
# Workbook seeds come from the test workbooks' writer (openpyxl, xlwt, odfpy), plus the CSV seeds.
mkdir -p $build/fuzz/seeds/workbook && cp $build/fuzz/seeds/csv_rows/* $build/fuzz/seeds/workbook/
"$( [ -x /usr/bin/python3 ] && echo /usr/bin/python3 || echo python3)" src/data/tests/data/make_workbooks.py $build/fuzz/seeds/workbook 2>/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in $build/fuzz/fuzz_*; do
    name=${t##*/fuzz_}
    [ -f "$t" ] && [ -x "$t" ] && [ "$name" != seeds ] && targets+=("$name")
  done
fi

# Reports are not symbolised during a run: a target whose reader checks files in a child process (.xls) would
# otherwise start the symboliser for every fault the child meets. A crash is replayed symbolised afterwards.
# A 16 MB quarantine of freed memory (instead of 256) keeps the process small, so forking that child stays cheap.
export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1:symbolize=0:quarantine_size_mb=16
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:symbolize=0
export QT_QPA_PLATFORM=offscreen
# Processor seconds this shell's children used so far (user + system). `times` must run in this shell, not in
# a command substitution's subshell, whose children are not these.
children_seconds() {
  times >"$build/fuzz/times.txt"
  tail -1 "$build/fuzz/times.txt" |
    awk '{ total = 0; for (i = 1; i <= 2; ++i) { split($i, p, /m|s/); total += p[1] * 60 + p[2] } printf "%.3f", total }'
}
printf '%-20s %12s %10s %12s %8s\n' target executions "execs/s" "execs/cpu-s" crashes
status=0
for name in "${targets[@]}"; do
  work=$build/fuzz/work/$name crashes=$build/fuzz/crashes/$name
  mkdir -p "$work" "$crashes" fuzz/corpus/"$name"
  log=$build/fuzz/$name.log
  children_seconds >"$build/fuzz/before.txt"
  # A run stops at its first crash; the input is kept in the crash folder.
  $build/fuzz/fuzz_"$name" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -artifact_prefix="$crashes/" "$work" fuzz/corpus/"$name" $build/fuzz/seeds/"$name" \
    >"$log" 2>&1
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
  children_seconds >"$build/fuzz/after.txt"
  used=$(awk 'NR == FNR { a = $1; next } { printf "%.3f", $1 - a }' "$build/fuzz/before.txt" "$build/fuzz/after.txt")
  cpu_rate=$(awk -v n="${executions:-0}" -v t="$used" 'BEGIN { if (t > 0) printf "%d", n / t; else print "?" }')
  found=$(find "$crashes" -type f | wc -l)
  for input in "$crashes"/*; do
    [ -f "$input" ] || continue
    echo "== $input, replayed with symbols" >>"$log"
    ASAN_OPTIONS=detect_leaks=0:symbolize=1 UBSAN_OPTIONS=print_stacktrace=1:symbolize=1 \
      $build/fuzz/fuzz_"$name" "$input" >>"$log" 2>&1
  done
  printf '%-20s %12s %10s %12s %8s\n' "$name" "${executions:-?}" "${rate:-?}" "$cpu_rate" "$found"
  [ "$found" -eq 0 ] || status=1
done
exit $status
