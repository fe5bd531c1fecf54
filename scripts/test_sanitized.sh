#!/usr/bin/env bash
# scripts/test_sanitized.sh [CTEST ARGS]: builds Folivant and its tests with
# the address and undefined-behaviour sanitizers (clang, build-sanitize/) and
# runs the whole test suite with leak checking. Every process the tests start
# (the program itself included) writes what the sanitizers find into one
# folder; any report there fails the run, whatever the exit codes said.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [[ ! -f build-sanitize/build.ninja ]]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Light optimisation and line tables only: quick to build, reports still
  # name file and line.
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Sanitize \
    -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -gline-tables-only" \
    -DCMAKE_CXX_COMPILER=clang++ -DFOLIVANT_SANITIZE=ON "${launcher[@]}" >/dev/null
fi
cmake --build build-sanitize

reports=$root/build-sanitize/reports
rm -rf "$reports"
mkdir -p "$reports"
# The leak checker of clang 14 misreads glibc's dynamic thread-local blocks
# and crashes on them (google/sanitizers#1322): it leaves them alone.
export ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0:log_path=$reports/asan
export LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:log_path=$reports/ubsan

failed=0
(cd build-sanitize && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 "$@") || failed=1

shopt -s nullglob
found=("$reports"/*)
if ((${#found[@]} > 0)); then
  echo "The sanitizers found ${#found[@]} problem report(s):" >&2
  for report in "${found[@]}"; do
    echo "==== $report" >&2
    cat "$report" >&2
  done
  failed=1
fi
exit "$failed"
