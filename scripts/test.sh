#!/usr/bin/env bash
# Sets up this machine, builds everything and runs every test twice: once built by gcc with
# optimisation, once built by clang under AddressSanitizer and UndefinedBehaviorSanitizer. The clang
# tree also holds the fuzzers, which run 20 s each, side by side.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
# Test machines have no sound card; tests that want another driver set their own.
export SDL_AUDIODRIVER=dummy

# Line tables (-g1) are all a failing test's backtrace needs; full debug information costs about a
# third of the compile time and nothing here reads it.
echo "== build (gcc, optimised)"
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
echo "== tests (gcc, optimised)"
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 300

# One sanitizer tree for the tests and the fuzzers alike: the second compiler sees every line, and
# nothing is compiled a third time.
echo "== build (clang, sanitizers, fuzzers)"
CC=clang CXX=clang++ bash scripts/build.sh build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DQUORREL_SANITIZE=ON -DQUORREL_FUZZ=ON -DQUORREL_BUILD_BENCH=OFF
echo "== tests (clang, sanitizers)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs" --timeout 600

echo "== fuzzers (20 s each, $jobs at a time)"
# Each fuzzer uses one core: they run side by side, as many as the tests did.
run_fuzzer() {
  local name
  name=$(basename "$1")
  if "$1" -max_total_time=20 -artifact_prefix=build-sanitize/ > "build-sanitize/$name.log" 2>&1; then
    echo "-- $name: $(tail -n 1 "build-sanitize/$name.log")"
  else
    echo "-- $name failed; the input is in build-sanitize/"
    tail -n 40 "build-sanitize/$name.log"
    return 1
  fi
}
export -f run_fuzzer
find build-sanitize/fuzz -maxdepth 1 -type f -executable -print0 | sort -z |
  xargs -0 -n 1 -P "$jobs" bash -c 'run_fuzzer "$0"'
