#!/usr/bin/env bash
# scripts/fuzz.sh [MINUTES] [TARGET...]: builds the libFuzzer targets
# (fuzz/fuzz_*.cpp) with clang and the address and undefined-behaviour
# sanitizers in build-fuzz/, then runs every target (or those named) for
# MINUTES each (default 5), all at once and at the lowest priority, so the
# machine stays usable. Each starts from its committed seeds in
# fuzz/corpus/<name>/ plus what earlier runs found, leaks are checked after
# every input. A finding is kept in build-fuzz/runs/<name>/findings/; the
# script then ends with 1. At the end it prints executions and coverage per
# target. See docs/fuzzing.md.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
minutes=${1:-5}
shift || true

if [[ ! -f build-fuzz/build.ninja ]]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DFOLIVANT_FUZZ=ON "${launcher[@]}" >/dev/null
fi
nice -n 10 cmake --build build-fuzz --target fuzzers

targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi

# Leak checking stays on; Qt's and the system libraries' allocations that
# live until the process ends are named in the suppressions. The leak
# checker of clang 14 misreads glibc's dynamic thread-local blocks and
# crashes on them (google/sanitizers#1322): it leaves them alone.
export ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

run() {
  local target=$1 name=${1#fuzz_}
  local work=$root/build-fuzz/runs/$name
  mkdir -p "$work/corpus" "$work/findings"
  # The time limit is wall-clock time: at the lowest priority on a busy
  # machine a unit of a second of work took a minute. Five minutes is still
  # far beyond any real input's time and catches a unit that never ends.
  (cd "$work" && nice -n 19 "$root/build-fuzz/fuzz/$target" \
    -max_total_time=$((minutes * 60)) -timeout=300 -rss_limit_mb=2048 -max_len=8192 \
    -print_final_stats=1 -artifact_prefix="$work/findings/" \
    "$work/corpus" "$root/fuzz/corpus/$name" >"$work/log" 2>&1)
}

echo "Fuzzing ${targets[*]} for $minutes minute(s) each..." >&2
pids=()
for target in "${targets[@]}"; do
  run "$target" &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed=1
done

printf '%-22s %12s %8s %8s %8s  %s\n' target executions cov ft corpus findings
for target in "${targets[@]}"; do
  work=build-fuzz/runs/${target#fuzz_}
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
  coverage=$(grep -Eo 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$work/log" | tail -1 |
    awk '{print $2, $4, $6}')
  # Slow units are only noted; crashes, leaks, timeouts and running out of
  # memory are findings.
  findings=$(find "$work/findings" -type f -not -name 'slow-unit-*' | wc -l)
  read -r cov ft corp <<<"${coverage:-- - -}"
  printf '%-22s %12s %8s %8s %8s  %s\n' "$target" "${executions:--}" "$cov" "$ft" "$corp" \
    "$findings"
  if ((findings > 0)); then
    failed=1
    find "$work/findings" -type f -not -name 'slow-unit-*' -printf '  %p\n'
    echo "  the target's log: $work/log"
  fi
done
exit "$failed"
