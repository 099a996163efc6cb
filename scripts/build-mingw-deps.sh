#!/usr/bin/env bash
# Cross-builds OpenSSL's libcrypto and libpng for MinGW-w64 from Debian's
# source packages into PREFIX (default build/deps/mingw). Each library is
# built once; a stamp file in the prefix keeps later runs from rebuilding it.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
prefix=${1:-$root/build/deps/mingw}
work=$(dirname "$prefix")/src
host=x86_64-w64-mingw32
jobs=$(nproc)
mkdir -p "$prefix/lib" "$prefix/include" "$work"
log=$work/build.log

# Runs a build step with its output in the log, shown only when it fails.
quiet() {
  "$@" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; echo "deps: failed: $*" >&2; exit 1; }
}

fetch_source() { # package -> prints the unpacked source folder
  local pkg=$1
  local dir
  dir=$(find "$work" -maxdepth 1 -type d -name "$pkg-*" | head -n 1)
  if [ -z "$dir" ]; then
    # A mirror may list a source version whose files it no longer serves, so
    # every listed version is tried in turn.
    local version
    for version in "" $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -rV); do
      (cd "$work" && apt-get source -qq "$pkg${version:+=$version}" >/dev/null 2>&1) && break
    done
    dir=$(find "$work" -maxdepth 1 -type d -name "$pkg-*" | head -n 1)
    [ -n "$dir" ] || { echo "deps: apt-get source $pkg failed (is there a deb-src entry?)" >&2; exit 1; }
  fi
  echo "$dir"
}

if [ ! -f "$prefix/.openssl-done" ]; then
  echo "deps: cross-building OpenSSL libcrypto (about two minutes)"
  src=$(fetch_source openssl)
  (
    cd "$src"
    make distclean >/dev/null 2>&1 || true
    quiet env CC=$host-gcc-posix AR=$host-ar RANLIB=$host-ranlib RC=$host-windres \
      ./Configure mingw64 no-shared no-tests no-asm no-engine no-dso no-module \
      --prefix="$prefix" --libdir=lib
    quiet make -j"$jobs" build_generated
    quiet make -j"$jobs" libcrypto.a
    cp libcrypto.a "$prefix/lib/"
    mkdir -p "$prefix/include/openssl"
    cp include/openssl/*.h "$prefix/include/openssl/"
  )
  touch "$prefix/.openssl-done"
fi

if [ ! -f "$prefix/.libpng-done" ]; then
  echo "deps: cross-building libpng"
  src=$(fetch_source libpng1.6)
  (
    cd "$src"
    make distclean >/dev/null 2>&1 || true
    quiet ./configure --host=$host CC=$host-gcc-posix --disable-shared --enable-static \
      --prefix="$prefix"
    quiet make -j"$jobs" libpng16.la
    quiet make install-libLTLIBRARIES install-nodist_pkgincludeHEADERS install-pkgincludeHEADERS
    # Where CMake's FindPNG looks, as libpng's own "make install" links them.
    cp "$prefix"/include/libpng16/*.h "$prefix/include/"
  )
  touch "$prefix/.libpng-done"
fi
