#!/usr/bin/env bash
# Builds the portable engine natively with ThreadSanitizer (build/tsan) and
# runs its thread tests: the search thread and the hand-over between an
# indexing run and the search thread, and their stress test over many rounds
# (TARVOLIN_STRESS_ROUNDS, 300 by default). Exits non-zero on a failure or a
# reported race.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVOLIN_TSAN=ON \
  -DTARVOLIN_BENCHMARKS=OFF >/dev/null
cmake --build build/tsan --target engine_tests engine_stress_tests
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
build/tsan/tests/engine/engine_tests --gtest_filter='SearchThread.*:HandOver.*'
TARVOLIN_STRESS_ROUNDS=${TARVOLIN_STRESS_ROUNDS:-300} build/tsan/tests/engine/engine_stress_tests
