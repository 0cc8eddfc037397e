#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal build, then again under
# AddressSanitizer and UndefinedBehaviorSanitizer, all but the long torture and soak programs (label
# "long"), which repeat the same code paths many times over; then the web build in a browser
# (scripts/web-test.sh). The benchmarks are built (not timed) in the first. Both desktop builds keep
# line tables only (-g1): reports and backtraces still name files and lines, and they compile a
# quarter faster. The sanitizer build is optimised lightly (-O1), which compiles about twice as fast.
# In the normal build the test programs' own code (not the game code they call) is compiled at -O1
# (TARVONA_TEST_OPT), as in the sanitizer build: it compiles a quarter faster. Not at -O0: the
# crash test's writer, say, is then too slow to commit a write before its kill under the sanitizers.
#
# The web build (scripts/web.sh: its libraries from Debian's sources, then the game and its unit
# tests as WebAssembly) runs at a low priority beside the desktop stages from the start, so it takes
# the processor time they leave idle (tests that wait for a child program, serial configure and link
# steps); the browser test waits for it at the end. Its output is in build-web/build.log, shown
# whole when it ends. JOBS=N sets how many jobs each stage runs at once (default: one a core).
#
# The torture and soak programs run at their everyday counts (tens of kills, thousands of random
# inputs); `--full` also runs them at their full counts (label "full": 300 kills of a table, 200
# exits, two million random inputs), which takes about a quarter of an hour more on two cores.
set -euo pipefail
full=0
case "${1:-}" in
  --full) full=1 ;;
  "") ;;
  *) echo "usage: scripts/test.sh [--full]" >&2; exit 2 ;;
esac
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"

# No display or sound card here: the programs choose SDL's offscreen video and dummy audio
# themselves; the tests get the same from the environment.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then export SDL_VIDEODRIVER=offscreen; fi
[ -e /dev/snd ] || export SDL_AUDIODRIVER=dummy
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# The web build, in a session of its own (stopped whole if this script stops first).
web_out=$(realpath -m "${BUILD_WEB:-$top/build-web}")
mkdir -p "$web_out"
setsid nice -n 10 bash "$top/scripts/web.sh" > "$web_out/build.log" 2>&1 < /dev/null &
web_build=$!
trap 'kill -- -"$web_build" 2>/dev/null || true' EXIT

echo "== build and test =="
bash "$top/scripts/build.sh" "$top/build-test" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DTARVONA_TEST_OPT=-O1
# A test that hangs fails after 15 minutes (the longest take about 4 on two busy cores), not after
# ctest's default of 25.
only_everyday=(-LE full)
[ "$full" = 1 ] && only_everyday=()
(cd "$top/build-test" && ctest --output-on-failure -j"$jobs" --timeout 900 "${only_everyday[@]}")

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
(cd "$top/build-asan" && ctest --output-on-failure -j"$jobs" --timeout 900 -LE long)

# The browser build: the pure unit tests as WebAssembly, then the game in Debian's Chromium, and
# a report of its download size and frame times beside this desktop build's.
echo "== the web build, tested in a browser =="
web_rc=0
wait "$web_build" || web_rc=$?
trap - EXIT
cat "$web_out/build.log"
if [ "$web_rc" -ne 0 ]; then
  echo "test.sh: the web build failed (exit code $web_rc): see above, or $web_out/build.log" >&2
  exit 1
fi
bash "$top/scripts/web-test.sh"
echo "== all tests passed =="
