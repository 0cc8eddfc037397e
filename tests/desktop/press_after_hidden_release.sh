#!/usr/bin/env bash
# A player holds the mouse on the mat, the window disappears (hidden, another app in front) and the
# button is let go while it is away. While away the game waits: no frame, no timed call. When the
# window is back, the player's next press must work: here, a press on the covered bowl lifts it. Runs the real program in a real X window (Xvfb),
# driven by xdotool, and reads what happened from its --trace lines.
# usage: press_after_hidden_release.sh TARVONA_BINARY
set -uo pipefail
bin=${1:?the tarvona binary}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- last trace lines:"; tail -20 "$work/trace"; exit 1; }

# A display of our own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x600x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"

# A real X window, whatever video driver the test run chose for the other tests (offscreen).
SDL_VIDEODRIVER=x11 TARVONA_ADS=none "$bin" --data-dir "$work/data" --scene GameMain --mode computer --trace \
  >"$work/trace" 2>&1 &
game_pid=$!

# Waits (up to 40 s, the program may share a slow machine) for a trace line matching $1 after line $2.
wait_for() {
  local pattern=$1 after=${2:-0}
  for _ in $(seq 400); do
    tail -n +"$((after + 1))" "$work/trace" | grep -q -- "$pattern" && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the program ended while waiting for '$pattern'"
    sleep 0.1
  done
  fail "no '$pattern' within 40 s"
}
lines() { wc -l <"$work/trace"; }

wait_for "scene loaded GameMain"
wait_for "call GameMain.SetIdleHandAni"   # the table has settled and takes input
win=""
for _ in $(seq 300); do
  win=$(timeout 10 xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || fail "the program showed no window"
# The game is laid out on 800x480; the window may be bigger or smaller, so aim in proportion.
read -r w h < <(timeout 20 xdotool getwindowgeometry --shell "$win" | awk -F= '/WIDTH/{w=$2} /HEIGHT/{h=$2} END{print w, h}')
at() { echo $(( $1 * w / 800 )) $(( $2 * h / 480 )); }

# A first tap anywhere: the table takes stakes from the first release on.
timeout 20 xdotool mousemove --window "$win" $(at 120 300) click 1
sleep 0.5
n=$(lines)
# Hold on EVEN, the window goes away, the button is let go while it is away.
timeout 20 xdotool mousemove --window "$win" $(at 210 260) mousedown 1
wait_for "money saved" "$n"
timeout 20 xdotool windowunmap --sync "$win"
sleep 0.5
hidden=$(lines)
timeout 20 xdotool mouseup 1
sleep 1.5
# Away, the game waits as a phone app in the background does: no frame runs, no timed call.
[ "$(lines)" -eq "$hidden" ] || fail "the hidden game went on: $(tail -n +"$((hidden + 1))" "$work/trace" | head -3)"
timeout 20 xdotool windowmap --sync "$win"
sleep 1
# Back: a press on the covered bowl lifts it, a drag carries it off the plate, and the release
# there opens it: the turn's result is played.
n=$(lines)
timeout 20 xdotool mousemove --window "$win" $(at 400 210) mousedown 1
wait_for "sound BowlOpen" "$n"
for i in $(seq 8); do timeout 20 xdotool mousemove --window "$win" $(at 400 $((210 + i * 25))); sleep 0.05; done
timeout 20 xdotool mouseup 1
wait_for "sound \\(Win\\|Lose\\)" "$n"
echo "PASS: the first press after the hidden release lifted the bowl and its release opened it"
