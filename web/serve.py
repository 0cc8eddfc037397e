#!/usr/bin/env python3
"""Serves the web build's site on loopback with the headers a threaded WebAssembly program needs.

Threads share memory through SharedArrayBuffer, which browsers give only to a cross-origin
isolated page: every answer carries Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy.
Usage: serve.py SITE_DIR [PORT]  (port 0 picks a free one; the chosen port is printed first).
"""
import functools
import http.server
import sys


class IsolatedHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: serve.py SITE_DIR [PORT]")
    site = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8022
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(IsolatedHandler, directory=site))
    print(f"serving {site} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
