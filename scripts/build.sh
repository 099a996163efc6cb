#!/usr/bin/env bash
# Builds the requested targets: "native" (portable library and its tests
# with AddressSanitizer and UBSan), "win" (the Windows program and tests),
# "bench" (native benchmarks without sanitizers). Default: native and win.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(native win)

for target in "${targets[@]}"; do
  case $target in
    native)
      cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVOLIN_SANITIZE=ON >/dev/null
      cmake --build build/native
      ;;
    bench)
      cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVOLIN_TESTS=OFF >/dev/null
      cmake --build build/bench
      ;;
    win)
      bash scripts/build-mingw-deps.sh "$root/build/deps/mingw"
      cmake -S . -B build/win -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DTARVOLIN_MINGW_DEPS="$root/build/deps/mingw" >/dev/null
      cmake --build build/win
      ;;
    *) echo "build: unknown target $target" >&2; exit 2 ;;
  esac
done
