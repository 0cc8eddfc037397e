// The web build in a real browser (Debian's Chromium, headless): a player's whole visit, with
// touches and the phone's motion, and the saved game across a reload and a page closed mid-turn.
// Also measures the page's first frame and its frame times (a report, not a pass/fail figure).
//
// Usage: node web_test.js URL OUT_DIR   (scripts/web-test.sh serves the site and runs this)
const fs = require('fs');
const path = require('path');
const { launch } = require('./browser.js');
const { GamePage } = require('./game_page.js');

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node web_test.js URL OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const report = {};

// The same spots the desktop's scenario scripts use on an 800 x 480 screen.
const kStakingCorner = [2, 478];  // the first release of a visit enables staking
const kEvenSpot = [250, 300];
const kBowlAside = [655, 285];

/// The seeds moved under the bowl since `before`: a shake was taken.
function seedsMoved(before, now) {
  return [1, 2, 3, 4].some((i) => {
    const a = before.objects[`seed${i}`], b = now.objects[`seed${i}`];
    return a.world.some((v, k) => Math.abs(v - b.world[k]) > 0.05) || a.euler.some((v, k) => Math.abs(v - b.euler[k]) > 5);
  });
}

/// The hand has stopped shaking the covered bowl: it may be lifted again.
function shakeOver(s) {
  return s.bowl === 'covered' && !s.bowlShaking && s.flags.isAvailibleShock && !s.flags.isWatingResuilt;
}

function check(ok, what) {
  if (!ok) throw new Error(what);
}

/// From the page's start to the table against the computer: the consent form (answered with
/// Accept when it is shown), the logo, the menu (its full-screen ad closed), "play with computer".
async function toTable(g, { consent }) {
  if (consent) {
    await g.waitFor((s) => s.consent && s.consent.formOpen, 'the consent form');
    await g.press('ConsentAccept');
    await g.waitFor((s) => s.consent && s.consent.answer !== 'none', 'the consent answer');
  }
  await g.waitFor((s) => s.scene === 'GameMenu', 'the menu', 60000);
  await closeAnyAd(g);
  // The menu's buttons are 3D props: tapped where the state says they show.
  const menu = await g.waitFor((st) => st.menu && st.menu.buttons3d && st.menu.buttons3d.BtnPlayWidthComputer, 'the menu buttons');
  await g.tap(...menu.menu.buttons3d.BtnPlayWidthComputer.center);
  await g.waitFor((s) => s.scene === 'GameMain' && s.mode === 'computer' && s.bowl === 'covered', 'the table', 60000);
  await closeAnyAd(g);  // the table may open with one too
  return g.state();
}

/// A full-screen ad (the menu and the table show one now and then) closed with its own button
/// once it offers one; the menu's ad comes a moment after the menu opens.
async function closeAnyAd(g, waitMs = 3000) {
  const end = Date.now() + waitMs;
  for (;;) {
    const s = await g.state();
    const card = s.ads && s.ads.screen && s.ads.screen.card;
    if (card && card.closeButton) { await g.press('CloseAd'); await g.page.waitForTimeout(500); continue; }
    if (!card && Date.now() > end) return;
    await g.page.waitForTimeout(200);
  }
}

/// Lays `notes` notes on EVEN with taps, then waits for them to show in the state.
async function stakeEven(g, notes) {
  const before = await g.state();
  await g.tap(...kStakingCorner);
  for (let i = 0; i < notes; i++) {
    await g.tap(...kEvenSpot);
    await g.page.waitForTimeout(300);
  }
  return g.waitFor((s) => s.notesEven >= before.notesEven + notes, `${notes} notes on EVEN`).catch(async (e) => {
    await g.page.screenshot({ path: path.join(outDir, 'failed-stake.png') });
    throw e;
  });
}

/// Real frames of the page over `ms` of wall time: milliseconds a frame.
async function frameTime(g, ms) {
  const a = await g.state();
  const t0 = Date.now();
  await g.page.waitForTimeout(ms);
  const b = await g.state();
  return (Date.now() - t0) / Math.max(1, b.frames - a.frames);
}

const cases = [
  ['a turn against the computer, played by touch and motion, is kept across a reload', async (context) => {
    const g = new GamePage(await context.newPage());
    const t0 = Date.now();
    await g.open(url);
    report.firstFrameMs = Date.now() - t0;
    await g.page.screenshot({ path: path.join(outDir, 'start.png') });
    let s = await toTable(g, { consent: true });
    const walletBefore = s.wallet;
    report.tableFrameMs = await frameTime(g, 3000);

    s = await stakeEven(g, 2);
    await g.page.screenshot({ path: path.join(outDir, 'table-staked.png') });
    check(s.stakeEven > 0 && s.wallet < walletBefore, `the stake is taken from the wallet: ${JSON.stringify(s)}`);
    const staked = s.stakeEven;

    // Shaken by the phone's motion: the seeds tumble, then settle under the bowl.
    await g.shake();
    s = await g.waitFor((st) => seedsMoved(s, st), 'the phone\'s shake to be taken', 20000);
    s = await g.waitFor(shakeOver, 'the shake to end', 20000);
    await g.page.screenshot({ path: path.join(outDir, 'table-shaken.png') });

    // The bowl dragged off the plate by a finger once the hand has stopped shaking it (a press
    // on the shaking bowl lifts nothing): the result shows.
    const bowl = s.objects.bowl.screen;
    await g.drag([bowl[0], bowl[1] + 20], kBowlAside, 10);
    s = await g.waitFor((st) => st.result !== null, 'the result', 30000);
    // A win is even money: the stake rides on the mat and the wallet is back where it was before
    // the stake (the win is the note taken back later); a loss takes the stake.
    const won = s.result === 'EVEN';
    const settled = won ? (st) => st.wallet === walletBefore && st.stakeEven === staked
      : (st) => st.wallet === walletBefore - staked && st.stakeEven === 0;
    s = await g.waitFor(settled, `the wallet after ${s.result} with ${staked} on EVEN`, 20000);
    await g.page.screenshot({ path: path.join(outDir, 'table-result.png') });
    check(s.historyBoard && s.historyBoard.beads.length > 0, 'the history board shows the turn');
    // What the player owns: the wallet and what rides on the mat (given back at the next start).
    const kept = { total: s.wallet + s.stakeEven + s.stakeOdd, beads: s.historyBoard.beads };
    report.turn = { result: s.result, staked, walletBefore, walletAfter: s.wallet };

    // Reloaded: the same wallet, stakes and history, and no consent form again.
    await g.storageSettled();
    await g.page.reload();
    await g.waitFor((st) => st.frames > 0, 'the first frame after the reload', 60000);
    s = await g.state();
    check(s.consent.answer !== 'none', `the consent answer is kept: ${JSON.stringify(s.consent)}`);
    s = await toTable(g, { consent: false });
    await g.page.waitForTimeout(1000);
    s = await g.state();
    const now = { total: s.wallet + s.stakeEven + s.stakeOdd, beads: s.historyBoard.beads };
    check(JSON.stringify(now) === JSON.stringify(kept), `after the reload ${JSON.stringify(now)}, before ${JSON.stringify(kept)}`);
    check(s.stakeEven === 0 && s.stakeOdd === 0, `a stake left riding is back in the wallet: ${s.stakeEven}/${s.stakeOdd}`);
    await g.page.screenshot({ path: path.join(outDir, 'table-after-reload.png') });
    await g.page.close();
  }],

  ['a page closed mid-turn with a stake on the mat gives the stake back at the next load', async (context) => {
    let g = new GamePage(await context.newPage());
    await g.open(url);
    let s = await toTable(g, { consent: false });
    const walletBefore = s.wallet;
    s = await stakeEven(g, 3);
    check(s.wallet < walletBefore, 'the stake is on the mat');
    await g.shake();
    s = await g.waitFor((st) => seedsMoved(s, st), 'the shake', 20000);
    await g.storageSettled();
    await g.page.close({ runBeforeUnload: false });  // as a phone killing the page: no goodbye

    g = new GamePage(await context.newPage());
    await g.open(url);
    s = await toTable(g, { consent: false });
    check(s.stakeEven === 0 && s.stakeOdd === 0, `no stake rides after the restart: ${s.stakeEven}/${s.stakeOdd}`);
    check(s.wallet === walletBefore, `the stake is refunded: wallet ${s.wallet}, was ${walletBefore}`);
    await g.page.close();
  }],

  ['the page fills the screen in both orientations and the game follows its size', async () => {
    for (const [w, h] of [[800, 480], [412, 860]]) {
      const { context } = await launch({ width: w, height: h });
      try {
        const g = new GamePage(await context.newPage());
        await g.open(url);
        await g.frames(5);
        const s = await g.state();
        const box = await g.page.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return [r.width, r.height]; });
        check(box[0] === w && box[1] === h, `the canvas fills the ${w}x${h} page: ${box}`);
        check(s.screen.width === w && s.screen.height === h, `the game's screen is ${w}x${h}: ${JSON.stringify(s.screen)}`);
        await g.page.screenshot({ path: path.join(outDir, `page-${w}x${h}.png`) });
      } finally {
        await context.close();
      }
    }
  }],

  ['a table opened as the very first scene comes once its assets are made', async () => {
    const { context } = await launch();
    try {
      const g = new GamePage(await context.newPage());
      await g.open(`${url}?arg=--scene&arg=GameMain&arg=--mode&arg=computer`);
      const s = await g.waitFor((st) => st.scene === 'GameMain' && st.bowl === 'covered', 'the table', 60000);
      check(s.mode === 'computer', `the table against the computer: ${s.mode}`);
    } finally {
      await context.close();
    }
  }],

  ['the back gesture and Escape are the back key, Space still shakes, Quit ends and a tap starts again', async () => {
    const { context } = await launch();
    try {
      const g = new GamePage(await context.newPage());
      await g.open(url);
      let s = await toTable(g, { consent: true });
      // Space: a shake as on a laptop.
      await g.page.keyboard.press('Space');
      s = await g.waitFor((st) => seedsMoved(s, st), 'a shake from the Space key', 20000);
      // The browser's back: the table goes back to the menu.
      await g.waitFor(shakeOver, 'the shake to end', 20000);
      await g.page.goBack();
      s = await g.waitFor((st) => st.scene === 'GameMenu' || (st.openBoxes || []).length > 0, 'the back gesture to act', 15000);
      report.backGesture = s.scene === 'GameMenu' ? 'left the table' : `opened ${s.openBoxes}`;
      // Escape, as the back key on the menu: it asks whether to quit.
      await g.waitFor((st) => st.scene === 'GameMenu', 'the menu', 20000);
      await closeAnyAd(g);
      await g.page.keyboard.press('Escape');
      s = await g.waitFor((st) => st.menu && st.menu.activeBoxes.length > 0, 'Escape to open a box on the menu', 15000);
      report.escapeOnMenu = s.menu.activeBoxes;
      // Quitting ends the game; a page cannot close its tab, so it says so and a tap starts again.
      s = await g.waitFor((st) => (st.buttons || []).some((b) => b.command === 'QuitOK' && b.interactable), 'the quit button');
      const quit = s.buttons.filter((b) => b.command === 'QuitOK' && b.interactable).pop();
      const at = await g.toPage(quit.rect[0] + quit.rect[2] / 2, quit.rect[1] + quit.rect[3] / 2);
      await g.touch('touchStart', [at]);
      await g.frames(2);
      await g.touch('touchEnd', []);  // the game may end on this frame: no frames are waited for
      await g.page.waitForFunction(() => Module.tarvonaHasEnded === true, null, { timeout: 15000 });
      check(await g.page.evaluate(() => Module.tarvonaState() === null), 'the game has ended');
      await g.page.waitForTimeout(600);
      await g.touch('touchStart', [{ x: 400, y: 240 }]);
      await g.touch('touchEnd', []);
      await g.waitFor((st) => st.frames > 0 && st.scene !== '', 'the game again after a tap', 60000);
    } finally {
      await context.close();
    }
  }],
];

(async () => {
  let failed = 0;
  const { context } = await launch();
  for (const [name, run] of cases) {
    const start = Date.now();
    try {
      await run(context);
      console.log(`ok - ${name} (${((Date.now() - start) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`not ok - ${name}: ${e.message}`);
    }
  }
  await context.close();
  fs.writeFileSync(path.join(outDir, 'report.json'), JSON.stringify(report, null, 2) + '\n');
  console.log(`report: ${JSON.stringify(report)}`);
  process.exit(failed ? 1 : 0);
})();
