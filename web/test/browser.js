// Debian's Chromium, headless, driven through playwright-core (never a browser download): the
// helpers the web test's cases share.
const { chromium } = require('playwright-core');
const fs = require('fs');
const os = require('os');
const path = require('path');

function findChromium() {
  if (process.env.TARVONA_CHROMIUM) return process.env.TARVONA_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (set TARVONA_CHROMIUM)');
}

async function launch({ width = 800, height = 480, locale = 'de-DE' } = {}) {
  const args = [
    // WebGL 2 on the CPU: this machine has no GPU.
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    // A closed network: no background connections, no first-run work.
    '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--autoplay-policy=no-user-gesture-required',
  ];
  // Chromium will not start as root with its sandbox on; users are not root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tarvona-chromium-'));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: findChromium(), headless: true, args,
    viewport: { width, height }, hasTouch: true, isMobile: false, deviceScaleFactor: 1, locale,
  });
  return { context, userDataDir };
}

module.exports = { launch, findChromium };
