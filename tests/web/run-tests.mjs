// Plays the browser build in Debian's chromium as a phone would (touch, 390x844, headless):
// start, hold the crowd, open the shop, reload, hide the page across a clock shift.
// Usage: node run-tests.mjs --url URL --shots DIR [--chromium PATH] [--figures FILE]
//        [--returning-save FILE]   a save store of a player well into the game (made natively)
import { chromium } from 'playwright-core';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import path from 'node:path';

const args = Object.fromEntries(
  process.argv.slice(2).reduce((pairs, word, i, all) => {
    if (word.startsWith('--')) pairs.push([word.slice(2), all[i + 1]]);
    return pairs;
  }, []),
);
const url = args.url;
const shots = args.shots || 'shots';
const executablePath = args.chromium || execFileSync('sh', ['-c', 'command -v chromium']).toString().trim();
mkdirSync(shots, { recursive: true });

const results = [];
const figures = {};
let page;
let cdp;
let shotIndex = 0;

async function shot(name) {
  shotIndex += 1;
  const file = path.join(shots, `${String(shotIndex).padStart(2, '0')}-${name}.png`);
  await page.screenshot({ path: file });
  return file;
}

async function state() {
  // The canvas counts device pixels; touches are in the page's CSS pixels.
  return page.evaluate(() => Object.assign(Module.pitfolkState(), { pageWidth: window.innerWidth }));
}

// Polls the game's state until TEST holds; returns the state that passed.
async function waitForState(test, what, timeoutMs = 20000) {
  const until = Date.now() + timeoutMs;
  let last;
  while (Date.now() < until) {
    last = await state();
    if (test(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

const count = (s) => Number(s.fields.numStickmanKilled);

function centre(s, button) {
  const b = s.buttons[button];
  check(b, `no button ${button} on the screen (have ${Object.keys(s.buttons).join(', ')})`);
  const ratio = s.screen.width / s.pageWidth;
  return { x: (b.x + b.width / 2) / ratio, y: (b.y + b.height / 2) / ratio };
}

// A real touch on the button, as a finger taps it.
async function tap(s, button) {
  const p = centre(s, button);
  await page.touchscreen.tap(p.x, p.y);
}

// Fingers down at POINTS (page pixels), lifted after MS. A held thumb is never still: each
// wanders a few pixels, so it is over a little person most of the time, as on a phone. With
// SWEEP the fingers also drift across the crowd, as a player rubs over it for more.
async function hold(points, ms, sweep = 0) {
  const touchPoints = (step) => points.map((p, id) => ({
    x: p.x + 12 * Math.sin(step * 0.7 + id) + sweep * Math.sin(step * 0.05 + id * 2),
    y: p.y + 6 * Math.cos(step * 0.5 + id) + (sweep / 3) * Math.cos(step * 0.03 + id),
    id,
  }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: touchPoints(0) });
  const until = Date.now() + ms;
  let step = 0;
  while (Date.now() < until) {
    await page.waitForTimeout(50);
    step += 1;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: touchPoints(step) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Hides or shows the page as switching apps does; headless chromium keeps every page
// visible, so the document's visibility is overridden and its event sent.
async function setHidden(hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// Puts FILE in the page's IndexedDB as its save store before the game first starts, where
// the page's file system keeps /saves: a player coming back to a game well under way.
async function seedSave(file) {
  const bytes = [...readFileSync(file)];
  await page.goto(new URL('/', url).href);
  await page.evaluate((data) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/saves', 21);
    open.onupgradeneeded = () => {
      const store = open.result.createObjectStore('FILE_DATA');
      store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
      tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33206, contents: new Uint8Array(data) },
        '/saves/prefs.sqlite3');
      tx.oncomplete = () => { open.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), bytes);
}

// The first start shows how to play; its button closes it (tapped again while it still opens).
async function closeTutorial() {
  for (let i = 0; i < 4; i++) {
    const s = await state();
    if (!s.active.TutoUI) return s;
    if (s.buttons.TutoNextButton) await tap(s, 'TutoNextButton');
    await page.waitForTimeout(700);
  }
  const s = await state();
  check(!s.active.TutoUI, 'the how-to-play panel does not close');
  return s;
}

async function openPage(context) {
  page = await context.newPage();
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error' || m.type() === 'warning') console.log(`  page ${m.type()}: ${m.text()}`);
  });
  cdp = await context.newCDPSession(page);
}

async function load() {
  const started = Date.now();
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => window.Module && Module.pitfolkFirstFrameMs > 0, null, { timeout: 30000 });
  return { wallMs: Date.now() - started, firstFrameMs: await page.evaluate(() => Module.pitfolkFirstFrameMs) };
}

async function step(name, body) {
  const began = Date.now();
  try {
    await body();
    results.push({ name, ok: true });
    console.log(`ok    ${name} (${((Date.now() - began) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push({ name, ok: false, error: e.message });
    console.log(`FAIL  ${name}: ${e.message}`);
  }
  try {
    await shot(name.replace(/[^a-z0-9]+/gi, '-').toLowerCase());
  } catch (e) {
    console.log(`  no screenshot: ${e.message}`);
  }
}

// No network here to stall on; WebGL2 on chromium's software rasterizer.
const browserArgs = ['--disable-background-networking', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
const browser = await chromium.launch({ executablePath, headless: true, args: browserArgs });
const context = await browser.newContext({
  viewport: { width: 390, height: 844 },
  deviceScaleFactor: 1,
  hasTouch: true,
  isMobile: true,
});
await openPage(context);

let before;
let saved;

await step('starts in Main with its HUD', async () => {
  const times = await load();
  figures.firstFrameMs = Math.round(times.firstFrameMs);
  const s = await waitForState((x) => x.scene === 'Main' && x.labels.stickmanKilledText, 'the Main scene');
  check(s.active.GameUI === true, 'the HUD (GameUI) is not shown');
  check(/Billion/.test(s.labels.stickmanKilledText), `population label reads "${s.labels.stickmanKilledText}"`);
  check(s.screen.width === 390 && s.screen.height === 844, `canvas is ${s.screen.width}x${s.screen.height}, not the viewport`);
});

await step('the canvas fills other phone shapes in portrait', async () => {
  for (const size of [{ width: 412, height: 915 }, { width: 360, height: 800 }]) {
    await page.setViewportSize(size);
    const s = await waitForState((x) => x.screen.width === size.width && x.screen.height === size.height,
      `the canvas to fill ${size.width}x${size.height}`, 5000);
    check(s.buttons.shopButton, `no shop button at ${size.width}x${size.height}`);
    const b = s.buttons.shopButton;
    check(b.x >= 0 && b.x + b.width <= size.width && b.y >= 0 && b.y + b.height <= size.height,
      `the shop button leaves the ${size.width}x${size.height} screen`);
    await page.waitForTimeout(300);
    await shot(`portrait-${size.width}x${size.height}`);
  }
  await page.setViewportSize({ width: 390, height: 844 });
  await waitForState((x) => x.screen.width === 390 && x.screen.height === 844, 'the canvas back at 390x844', 5000);
});

await step('a touch held on the crowd sends humans in', async () => {
  let s = await closeTutorial();
  before = count(s);
  // Two fingers on the crowd in front of the pit, as two thumbs would.
  const fingers = [{ x: 175, y: 440 }, { x: 215, y: 450 }];
  await hold(fingers, 4000);
  s = await waitForState((x) => count(x) > before, 'the count to rise', 4000);
  console.log(`  count ${before} -> ${count(s)}`);
});

await step('a tap opens the shop', async () => {
  // Let the walkers already on their way land, so the count is still afterwards.
  await page.waitForTimeout(2500);
  let s = await state();
  await tap(s, 'shopButton');
  s = await waitForState((x) => x.active.ShopUI === true, 'the shop to open', 5000);
  await page.waitForTimeout(600);
  s = await state();
  console.log(`  shop buttons: ${Object.keys(s.buttons).join(', ')}`);
  // A couple is the cheapest producer: it gives the absence something to credit.
  if (s.buttons.buyCoupleButton && s.buttons.buyCoupleButton.interactable) {
    await tap(s, 'buyCoupleButton');
    await page.waitForTimeout(500);
    s = await state();
    console.log(`  bought a couple: ${s.fields.couplesOwned} owned, ${s.fields.numStickmanInstantiatedPerSec}/s`);
  }
});

await step('closing the shop shows an ad card that its own button closes', async () => {
  let s = await state();
  await tap(s, 'ShopCloseButton');
  s = await waitForState((x) => !x.active.ShopUI, 'the shop to close', 5000);
  // The local publisher services pace an early interstitial on the shop's close.
  s = await waitForState((x) => x.fields.adCard === 'Interstitial', 'an interstitial card', 5000);
  await shot('interstitial-card');
  s = await waitForState((x) => x.buttons.InterstitialCloseButton && x.buttons.InterstitialCloseButton.interactable,
    'the card to offer its close button', 10000);
  await tap(s, 'InterstitialCloseButton');
  s = await waitForState((x) => x.fields.adCard !== 'Interstitial', 'the card to close', 5000);
  check(s.log.some((l) => /Interstitial successfully played/.test(l)), 'no "Interstitial successfully played." line');
});

await step('a reload keeps the count', async () => {
  let s = await state();
  const close = Object.keys(s.buttons).find((b) => /close|back|exit/i.test(b) && b !== 'shopButton');
  if (close) await tap(s, close);
  // The counters are saved every few seconds; wait for a save and its copy to IndexedDB.
  const target = count(await state());
  const savesBefore = await page.evaluate(() => Module.pitfolkSaves.done);
  await page.waitForTimeout(11000);
  await page.waitForFunction((n) => Module.pitfolkSaves.done > n && !Module.pitfolkSaves.inFlight, savesBefore, { timeout: 15000 });
  saved = count(await state());
  check(saved >= target, `count went down before the reload: ${target} -> ${saved}`);
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.pitfolkFirstFrameMs > 0, null, { timeout: 30000 });
  s = await waitForState((x) => x.scene === 'Main' && count(x) > 0, 'the count after the reload', 20000);
  // The production tick may have added to the count since; it must not have been lost.
  check(count(s) >= saved, `count after the reload ${count(s)}, saved ${saved}`);
  check(count(s) > before, `count after the reload ${count(s)} is back to the start (${before})`);
  console.log(`  saved ${saved}, after reload ${count(s)}`);
});

await step('a hidden page shown again after a clock shift credits the absence', async () => {
  // Absence is credited once the game is under way: a returning player's save.
  check(args['returning-save'], 'no --returning-save given');
  await page.close();
  await openPage(await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true }));
  await seedSave(args['returning-save']);
  await load();
  const s0 = await waitForState((x) => x.scene === 'Main' && count(x) >= 500, 'the returning game', 20000);
  const rate = Number(s0.fields.numStickmanInstantiatedPerSec);
  check(rate > 0, 'the returning save produces nothing');
  await page.waitForTimeout(1000);
  await setHidden(true);
  const hiddenCount = count(await state());
  // Ten minutes pass for the game's clock while the page is away.
  await page.evaluate(() => {
    const real = Date.now.bind(Date);
    Date.now = () => real() + 600000;
  });
  await page.waitForTimeout(300);
  await setHidden(false);
  const s = await waitForState((x) => count(x) >= hiddenCount + rate * 100, 'the absence to be credited', 8000);
  // The recap of the time away: its Collect counts the HUD up to the credited count.
  if (s.buttons.RecapCloseButton) {
    await shot('recap-of-the-absence');
    await tap(s, 'RecapCloseButton');
    await waitForState((x) => x.labels.stickmanKilledText.startsWith(`${count(x)}/`), 'the HUD to show the credit', 5000);
  }
  const lines = s.log.filter((l) => /Time elapsed/.test(l));
  console.log(`  ${rate}/s: count ${hiddenCount} -> ${count(s)} after 600 s away (${lines.slice(-1)[0] || 'no log line'})`);
});

// Frames the game drew per second over MS with fingers wandering on the crowd.
async function measureFps(ms) {
  const before = await page.evaluate(() => [Module.pitfolkFrames || 0, performance.now()]);
  await hold([{ x: 180, y: 430 }, { x: 210, y: 440 }].map((p) => scaled(p)), ms, 40);
  const after = await page.evaluate(() => [Module.pitfolkFrames || 0, performance.now()]);
  return (after[0] - before[0]) / ((after[1] - before[1]) / 1000);
}

// Frames per second of a page that only clears its WebGL2 canvas: the browser's own cost of
// a frame at this size, as the desktop figure's floor is a window that only clears and swaps.
async function floorFps() {
  await page.setContent('<style>body{margin:0}</style><canvas id="c" style="width:100vw;height:100vh;display:block"></canvas>');
  return page.evaluate(() => new Promise((resolve) => {
    const c = document.getElementById('c');
    c.width = c.clientWidth;
    c.height = c.clientHeight;
    const gl = c.getContext('webgl2');
    let frames = 0;
    const t0 = performance.now();
    const tick = () => {
      gl.clearColor(frames % 2, 0.5, 0.5, 1);
      gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
      frames += 1;
      if (performance.now() - t0 < 3000) requestAnimationFrame(tick);
      else resolve(frames / ((performance.now() - t0) / 1000));
    };
    requestAnimationFrame(tick);
  }));
}

let viewport = { width: 390, height: 844 };
const scaled = (p) => ({ x: (p.x * viewport.width) / 390, y: (p.y * viewport.height) / 844 });
await browser.close();

// Headless chromium paces animation frames by a timer of its own; unpaced, a page draws as
// fast as it can, which is what the figures compare with the desktop window's.
const unpaced = await chromium.launch({
  executablePath,
  headless: true,
  args: [...browserArgs, '--disable-gpu-vsync', '--disable-frame-rate-limit'],
});
for (const size of [{ width: 390, height: 844 }, { width: 540, height: 960 }]) {
  await step(`frame rate at ${size.width}x${size.height}, full field, fingers held`, async () => {
    // A fresh page (no saves: the full crowd) drawing every animation frame.
    viewport = size;
    const fresh = await unpaced.newContext({ viewport: size, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
    await openPage(fresh);
    const key = `${size.width}x${size.height}`;
    await page.goto(`${url}?uncapped`, { waitUntil: 'domcontentloaded' });
    await page.waitForFunction(() => window.Module && Module.pitfolkFirstFrameMs > 0, null, { timeout: 30000 });
    await waitForState((x) => x.scene === 'Main' && x.buttons.TutoNextButton, 'the field', 20000);
    const s = await closeTutorial();
    const agents = Number(s.fields.stickmenActive);
    const fps = await measureFps(5000);
    const ms = await page.evaluate(() => [Module.pitfolkGameMs, Module.pitfolkDrawMs]);
    await shot(`game-at-${key}`);
    const floor = await floorFps();
    figures[key] = {
      fps: Math.round(fps * 10) / 10,
      clearOnlyFps: Math.round(floor * 10) / 10,
      agentsOnField: agents,
      lastFrameGameMs: Math.round(ms[0] * 10) / 10,
      lastFrameDrawCallsMs: Math.round(ms[1] * 10) / 10,
    };
    console.log(`  ${figures[key].fps} fps with ${agents} agents; a clear-only page ${figures[key].clearOnlyFps} fps`);
    check(fps >= 30, `${fps.toFixed(1)} fps is under 30`);
  });
}
await unpaced.close();

const passed = results.filter((r) => r.ok).length;
const failed = results.length - passed;
if (args.figures) writeFileSync(args.figures, JSON.stringify(figures, null, 2) + '\n');
console.log(`figures: ${JSON.stringify(figures)}`);
console.log(`screenshots in ${shots}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
