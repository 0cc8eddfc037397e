#!/usr/bin/env python3
"""The web build's figures beside the desktop build's, measured in the same run (a report, never a
pass/fail threshold): the download a player's browser fetches (gzip -9), the page's first frame,
and the frame time at the table against the computer, in the browser and in the desktop's window
(under Xvfb when there is no display). Both draw on the CPU here (SwiftShader in the browser, Mesa's
llvmpipe on the desktop): the ratio is the figure to read, not the milliseconds.

Usage: report.py SITE_DIR BROWSER_REPORT.json DESKTOP_PROGRAM
"""
import gzip
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time


def gzipped(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), compresslevel=9))


def desktop_run(program, args, seconds):
    """Runs the desktop game in a window; returns (wall seconds, its state dump)."""
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    with tempfile.TemporaryDirectory() as data:
        cmd = [program, "--data-dir", data, "--dump-state", *args]
        if not os.environ.get("DISPLAY") and shutil.which("xvfb-run"):
            cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x800x24", *cmd]
        start = time.monotonic()
        out = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=seconds + 120)
        wall = time.monotonic() - start
    dump = json.loads(out.stdout[out.stdout.index("{"):]) if "{" in out.stdout else {}
    return wall, dump


def main():
    site, browser_report, desktop = sys.argv[1:4]
    files = ["tarvona.js", "tarvona.wasm", "tarvona.data", "tarvona.worker.js", "index.html"]
    sizes = {f: (os.path.getsize(os.path.join(site, f)), gzipped(os.path.join(site, f)))
             for f in files if os.path.exists(os.path.join(site, f))}
    total = sum(g for _, g in sizes.values())
    print("download (gzip -9): " + ", ".join(f"{f} {raw / 2**20:.2f} MiB -> {g / 2**20:.2f} MiB" for f, (raw, g) in sizes.items()))
    print(f"download total: {total / 2**20:.2f} MiB gzipped ({total} bytes; goal at most 3 MiB)")

    with open(browser_report) as f:
        web = json.load(f)
    print(f"browser: first frame {web.get('firstFrameMs', 0):.0f} ms after the page was asked for; "
          f"table {web.get('tableFrameMs', 0):.1f} ms a frame")

    if not os.access(desktop, os.X_OK):
        print(f"desktop: {desktop} not built; no comparison")
        return
    try:
        wall, _ = desktop_run(desktop, ["--frames", "1"], 10)
        print(f"desktop: first frame and exit {wall * 1000:.0f} ms after the program was started")
        _, dump = desktop_run(desktop, ["--scene", "GameMain", "--mode", "computer", "--seconds", "8"], 8)
        frames, seconds = dump.get("frames", 0), dump.get("time", 0)
        if frames:
            desk = seconds * 1000 / frames
            print(f"desktop: table {desk:.1f} ms a frame ({frames} frames in {seconds:.1f} s)")
            if web.get("tableFrameMs"):
                print(f"table frame time, browser / desktop: {web['tableFrameMs'] / desk:.2f}")
    except (subprocess.SubprocessError, OSError, ValueError) as e:
        print(f"desktop: could not be measured here ({e})")


if __name__ == "__main__":
    main()
