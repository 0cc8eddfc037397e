#!/usr/bin/env bash
# Builds the libraries the game links, for WebAssembly, from their Debian sources, into a sysroot
# of static libraries and headers. Each library is built once: a stamp file records it, so a second
# run only checks the stamps. Called by scripts/web.sh; usage: scripts/web-libs.sh DEPS_DIR
#
# Nothing comes from anywhere but Debian: `apt-get source` fetches each package's source (a
# deb-src entry beside the machine's own is added when missing), and Emscripten's "ports" (which
# download their own copies) are never switched on.
set -euo pipefail
deps=$(realpath -m "${1:?usage: web-libs.sh DEPS_DIR}")
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# Bump when a recipe below changes, so every library is built again with it.
recipe=3
src=$deps/src bld=$deps/build sys=$deps/sysroot logs=$deps/logs
mkdir -p "$src" "$bld" "$sys/lib" "$sys/include" "$logs"

# Debian's emscripten runs under Node: a Node that is not Debian's misses Debian's acorn (in
# /usr/share/nodejs), and its global fetch() breaks this emscripten's Node start-up (configure's
# test programs run under Node).
export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch

# The game is threaded (asset building, font pages, parallel jobs): every library is built with
# -pthread, as objects with and without it cannot be linked together.
flags="-O2 -pthread"
cmake_common=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_INSTALL_PREFIX=$sys" "-DCMAKE_C_FLAGS=$flags"
  "-DCMAKE_CXX_FLAGS=$flags" -DBUILD_SHARED_LIBS=OFF)

done_stamp() { echo "$sys/.built-$1-$recipe"; }
need() { [ ! -f "$(done_stamp "$1")" ]; }
mark() { touch "$(done_stamp "$1")"; }
step() { echo "web-libs: $1 ($(date +%T))"; }
# Runs a command with its output in the library's log, and shows the log's end if it fails.
logged() {
  local name=$1; shift
  if ! "$@" >> "$logs/$name.log" 2>&1; then
    echo "web-libs: $name failed; the end of $logs/$name.log:" >&2
    tail -n 30 "$logs/$name.log" >&2
    exit 1
  fi
}
# The source folder of a Debian source package, fetched once.
source_dir() {
  local pkg=$1 pattern=$2 dir
  dir=$(cd "$src" && ls -d $pattern 2>/dev/null | head -n1 || true)
  if [ -z "$dir" ]; then
    (cd "$src" && logged "source-$pkg" apt-get source -q "$pkg")
    dir=$(cd "$src" && ls -d $pattern | head -n1)
  fi
  echo "$src/$dir"
}

# The header-only libraries come from the machine's own Debian packages; the sysroot links to them
# so the web compile never searches the host's /usr/include (its C library is not ours).
for d in glm nlohmann CLI stb; do ln -sfn "/usr/include/$d" "$sys/include/$d"; done

if need zlib; then
  step zlib   # its CMake insists on a shared library, which Emscripten refuses: compile the files
  d=$(source_dir zlib 'zlib-*/'); rm -rf "$bld/zlib"; mkdir -p "$bld/zlib"
  [ -f "$d/zconf.h" ] || cp "$d/zconf.h.in" "$d/zconf.h"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite inflate infback inftrees inffast trees uncompr zutil; do
    logged zlib emcc $flags -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$d/$f.c" -o "$bld/zlib/$f.o"
  done
  rm -f "$sys/lib/libz.a"; logged zlib emar rcs "$sys/lib/libz.a" "$bld"/zlib/*.o
  cp "$d/zlib.h" "$d/zconf.h" "$sys/include/"
  mark zlib
fi

cmake_lib() {   # cmake_lib NAME SOURCE_DIR cmake options...: configure, build and install one library
  local name=$1 dir=$2; shift 2
  rm -rf "${bld:?}/$name"
  logged "$name" emcmake cmake -S "$dir" -B "$bld/$name" "${cmake_common[@]}" "$@"
  logged "$name" cmake --build "$bld/$name" -j"$jobs"
  logged "$name" cmake --install "$bld/$name"
}

if need sdl2; then
  step SDL2   # SDL's own Emscripten backend (canvas, WebGL, Web Audio, touch, keys)
  cmake_lib sdl2 "$(source_dir libsdl2 'libsdl2-2.*/')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=ON
  mark sdl2
fi

if need bullet; then
  step Bullet
  cmake_lib bullet "$(source_dir bullet 'bullet-*/')" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON
  mark bullet
fi

if need freetype; then
  step FreeType   # against our zlib: its bundled copy would define zlib's symbols a second time
  cmake_lib freetype "$(source_dir freetype 'freetype-2*/')" -DFT_REQUIRE_ZLIB=ON "-DZLIB_LIBRARY=$sys/lib/libz.a" \
    "-DZLIB_INCLUDE_DIR=$sys/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON
  mark freetype
fi

if need libpng; then
  step libpng
  cmake_lib png "$(source_dir libpng1.6 'libpng1.6-*/')" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF "-DZLIB_LIBRARY=$sys/lib/libz.a" "-DZLIB_INCLUDE_DIR=$sys/include"
  mark libpng
fi

if need sqlite; then
  step SQLite   # Debian ships the full tree: the host's configure and tclsh make the one-file source
  d=$(source_dir sqlite3 'sqlite3-*/'); rm -rf "$bld/sqlite"; mkdir -p "$bld/sqlite"
  (cd "$bld/sqlite" && logged sqlite env -u NODE_OPTIONS "$d/configure" && logged sqlite make sqlite3.c)
  logged sqlite emcc $flags -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DISABLE_LFS \
    -c "$bld/sqlite/sqlite3.c" -o "$bld/sqlite/sqlite3.o"
  rm -f "$sys/lib/libsqlite3.a"; logged sqlite emar rcs "$sys/lib/libsqlite3.a" "$bld/sqlite/sqlite3.o"
  cp "$bld/sqlite/sqlite3.h" "$sys/include/"
  mark sqlite
fi

if need mixer; then
  step SDL2_mixer   # WAV and its built-in decoders; the game plays raw sample chunks only
  cmake_lib mixer "$(source_dir libsdl2-mixer 'libsdl2-mixer-*/')" "-DCMAKE_PREFIX_PATH=$sys" "-DCMAKE_FIND_ROOT_PATH=$sys" \
    "-DSDL2_DIR=$sys/lib/cmake/SDL2" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_FLAC_LIBFLAC=OFF -DSDL2MIXER_CMD=OFF
  mark mixer
fi

if need sodium; then
  step libsodium   # Debian's tree has no configure script: autogen makes it (with autoconf, automake, libtool)
  d=$(source_dir libsodium 'libsodium-*/'); rm -rf "$bld/sodium"; cp -r "$d" "$bld/sodium"
  (cd "$bld/sodium" && logged sodium ./autogen.sh -s \
    && logged sodium emconfigure ./configure "--prefix=$sys" --disable-shared --enable-static --disable-ssp --disable-asm \
         "CFLAGS=$flags" \
    && logged sodium emmake make -j"$jobs" && logged sodium emmake make install)
  mark sodium
fi

if need gtest; then
  step GoogleTest   # for the unit tests that also run as wasm, from Debian's googletest source package
  gsrc=/usr/src/googletest
  [ -f "$gsrc/CMakeLists.txt" ] || gsrc=$(source_dir googletest 'googletest-*/')
  cmake_lib gtest "$gsrc" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF
  mark gtest
fi
step "libraries ready in $sys"
