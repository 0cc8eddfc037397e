// The game's page as a player's finger and phone meet it: the state the game reports (the same
// JSON the desktop prints with --dump-state), taps and drags as touches, and shakes as the
// phone's DeviceMotion events. Game coordinates are the engine's: pixels, origin bottom-left.

class GamePage {
  constructor(page) {
    this.page = page;
    this.log = [];
    page.on('console', (m) => this.log.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => this.log.push(`page error: ${e.message}`));
  }

  async open(url) {
    await this.page.goto(url);
    await this.waitFor((s) => s.frames > 0, 'the first frame', 60000);
  }

  /// The game's state dump, or null before the first frame.
  async state() {
    return this.page.evaluate(() => (window.Module && Module.tarvonaState && Module._tarvona_state_json
      ? Module.tarvonaState() : null));
  }

  /// Waits until `test(state)` holds; fails naming `what` and the last state seen.
  async waitFor(test, what, timeoutMs = 30000) {
    const end = Date.now() + timeoutMs;
    let last = null;
    for (;;) {
      try { last = await this.state(); } catch (e) { last = null; }
      if (last && test(last)) return last;
      if (Date.now() > end) {
        const brief = last ? { scene: last.scene, frames: last.frames, bowl: last.bowl, result: last.result,
          wallet: last.wallet, flags: last.flags, openBoxes: last.openBoxes } : last;
        throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(brief)}`);
      }
      await this.page.waitForTimeout(100);
    }
  }

  /// Game frames that pass in the page, waited for in the page's own animation frames.
  async frames(n) {
    const start = (await this.state()).frames;
    await this.waitFor((s) => s.frames >= start + n, `${n} frames`);
  }

  /// A game point as a page point (CSS pixels from the top-left of the canvas).
  async toPage(x, y) {
    return this.page.evaluate(([gx, gy]) => {
      const c = Module.canvas, r = c.getBoundingClientRect();
      return { x: r.left + gx * r.width / c.width, y: r.top + (c.height - gy) * r.height / c.height };
    }, [x, y]);
  }

  async touch(type, points) {
    if (!this.cdp) this.cdp = await this.page.context().newCDPSession(this.page);
    await this.cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }

  /// A finger down and up at a game point, held for a game frame or two.
  async tap(x, y) {
    const p = await this.toPage(x, y);
    await this.touch('touchStart', [p]);
    await this.frames(2);
    await this.touch('touchEnd', []);
    await this.frames(2);
  }

  /// A finger dragged from one game point to another over `steps` game frames, then lifted.
  async drag(from, to, steps = 8) {
    const a = await this.toPage(from[0], from[1]);
    const b = await this.toPage(to[0], to[1]);
    await this.touch('touchStart', [a]);
    await this.frames(1);
    for (let i = 1; i <= steps; i++) {
      await this.touch('touchMove', [{ x: a.x + (b.x - a.x) * i / steps, y: a.y + (b.y - a.y) * i / steps }]);
      await this.frames(1);
    }
    await this.frames(3);
    await this.touch('touchEnd', []);
    await this.frames(2);
  }

  /// Taps the centre of the UI button bound to `command`.
  async press(command) {
    const s = await this.waitFor((st) => (st.buttons || []).some((b) => b.command === command && b.interactable),
      `a button "${command}"`);
    const b = s.buttons.filter((x) => x.command === command && x.interactable).pop();  // the last is topmost
    await this.tap(b.rect[0] + b.rect[2] / 2, b.rect[1] + b.rect[3] / 2);
  }

  /// A swing of the phone, as DeviceMotion reports it: lying flat, then its y reading dips and
  /// rises by about 1 g in one displayed frame, and holds. One event per animation frame (the
  /// game reads the latest each frame).
  async shake() {
    await this.page.evaluate(() => new Promise((done) => {
      const ys = [0, 0, 0, -3, -3, 0, 0, 9.8, 9.8, 9.8, 9.8, 0, 0, 0];
      let i = 0;
      function send() {
        const y = ys[i++];
        window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
          acceleration: { x: 0, y: 0, z: 0 },
          accelerationIncludingGravity: { x: 0, y, z: 9.80665 },
          rotationRate: { alpha: 0, beta: 0, gamma: 0 }, interval: 16,
        }));
        if (i < ys.length) requestAnimationFrame(send); else done();
      }
      requestAnimationFrame(send);
    }));
  }

  /// Every committed write has reached IndexedDB (none is being copied or waiting).
  async storageSettled() {
    await this.page.waitForFunction(() => Module.tarvonaStorageIdle && Module.tarvonaStorageIdle(), null,
      { timeout: 10000, polling: 50 });
  }

  async storageFlushes() { return this.page.evaluate(() => Module.tarvonaStorageFlushes || 0); }
}

module.exports = { GamePage };
