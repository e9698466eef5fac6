#!/usr/bin/env bash
# Sets up this machine, builds everything and runs every test: once in an optimised build, once
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
# Test machines have no sound card; tests that want another driver set their own.
export SDL_AUDIODRIVER=dummy

# Line tables (-g1) are all a failing test's backtrace needs; full debug information costs about a
# third of the compile time and nothing here reads it.
echo "== build (optimised)"
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
echo "== tests (optimised)"
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 300

echo "== build (sanitizers)"
bash scripts/build.sh build-sanitize -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1" -DQUORREL_SANITIZE=ON \
  -DQUORREL_BUILD_BENCH=OFF
echo "== tests (sanitizers)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs" --timeout 600

if command -v clang++ > /dev/null 2>&1; then
  # The second compiler builds every library and the game as well as the fuzzers, so code that
  # only one compiler accepts is caught here.
  echo "== clang build (every library, the game, the fuzzers)"
  mkdir -p build-fuzz
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
    -DQUORREL_FUZZ=ON \
    -DQUORREL_BUILD_TESTS=OFF -DQUORREL_BUILD_BENCH=OFF > build-fuzz/configure.log 2>&1 ||
    { cat build-fuzz/configure.log; exit 1; }
  cmake --build build-fuzz --parallel "$jobs"
  echo "== fuzzers (20 s each)"
  for fuzzer in build-fuzz/fuzz/*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    echo "-- $name"
    if ! "$fuzzer" -max_total_time=20 -artifact_prefix=build-fuzz/ > "build-fuzz/$name.log" 2>&1; then
      tail -n 40 "build-fuzz/$name.log"
      echo "fuzzer $name failed; the input is in build-fuzz/"
      exit 1
    fi
    tail -n 1 "build-fuzz/$name.log"
  done
fi
