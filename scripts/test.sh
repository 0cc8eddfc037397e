#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal build, then again under
# AddressSanitizer and UndefinedBehaviorSanitizer, all but the long torture and soak programs (label
# "long"), which repeat the same code paths many times over; then the web build in a browser
# (scripts/web-test.sh). The benchmarks are built (not timed) in the first. The sanitizer build is optimised lightly and keeps line tables only: it compiles about
# twice as fast, and its reports still name files and lines.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"

# No display or sound card here: the programs choose SDL's offscreen video and dummy audio
# themselves; the tests get the same from the environment.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then export SDL_VIDEODRIVER=offscreen; fi
[ -e /dev/snd ] || export SDL_AUDIODRIVER=dummy
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

echo "== build and test =="
bash "$top/scripts/build.sh" "$top/build-test"
(cd "$top/build-test" && ctest --output-on-failure -j"$jobs")

# The dealing audit anyone can run: 100,000 deals through the table's own dealing code, every
# statistical test at alpha = 0.01. A fixed seed keeps the run the same from one CI run to the next.
echo "== fairness audit of the computer's deal =="
"$top/build-test/src/app/tarvona" audit --deals 100000 --seed 2026

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer =="
bash "$top/scripts/build.sh" "$top/build-asan" -DTARVONA_SANITIZE=ON -DTARVONA_BENCH=OFF \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$top/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd "$top/build-asan" && ctest --output-on-failure -j"$jobs" -LE long)

# The browser build: the pure unit tests as WebAssembly, then the game in Debian's Chromium, and
# a report of its download size and frame times beside this desktop build's.
echo "== the web build, tested in a browser =="
bash "$top/scripts/web-test.sh"
echo "== all tests passed =="
