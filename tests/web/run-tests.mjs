// Plays the browser build in Debian's chromium as a phone would (touch, 390x844, headless):
// a first visit over an emulated phone network, start, hold the crowd, open the shop,
// reload, an offline second visit, the save copies, every window shape, a hidden page across
// a clock shift, and the frame rate table.
// Usage: node run-tests.mjs --url URL --shots DIR [--chromium PATH] [--figures FILE]
//        [--returning-save FILE]   a save store of a player well into the game (made natively)
//        [--sent URL]              the server's count of bytes sent (scripts/serve-web)
//        [--before-url URL]        an older build measured beside this one in the fps table
//        [--fps-runs N] [--fps-seconds S]   runs per case of the table (3 of 30 s)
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

// Where the game's column lies on the page, in canvas pixels (an older build has none: the
// whole canvas).
function viewOf(s) {
  return s.view || { x: 0, y: 0, width: s.screen.width, height: s.screen.height, pixelRatio: s.screen.width / s.pageWidth };
}

// A button's rectangle in the page's CSS pixels.
function pageRect(s, button) {
  const b = s.buttons[button];
  check(b, `no button ${button} on the screen (have ${Object.keys(s.buttons).join(', ')})`);
  const v = viewOf(s);
  return { x: (v.x + b.x) / v.pixelRatio, y: (v.y + b.y) / v.pixelRatio, width: b.width / v.pixelRatio, height: b.height / v.pixelRatio };
}

function centre(s, button) {
  const r = pageRect(s, button);
  return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
}

// A real touch on the button, as a finger taps it (a click where the page has no touch).
async function tap(s, button) {
  const p = centre(s, button);
  if (await page.evaluate(() => navigator.maxTouchPoints > 0)) await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y);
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
  // Counts the page's requests for persistent storage (asked once, on the first visit).
  await context.addInitScript(() => {
    if (navigator.storage && navigator.storage.persist) {
      const ask = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => {
        window.pitfolkPersistAsks = (window.pitfolkPersistAsks || 0) + 1;
        return ask();
      };
    }
  });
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
    if (!page.isClosed()) await shot(name.replace(/[^a-z0-9]+/gi, '-').toLowerCase());
  } catch (e) {
    console.log(`  no screenshot: ${e.message}`);
  }
}

// No network here to stall on (nor updates, sync or first-run pages); WebGL2 on chromium's
// software rasterizer. Playwright turns the sandbox off itself, which running as root needs.
const browserArgs = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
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

// Bytes the server sent since the last call (every file of the visit, the worker's included).
async function sentSince() {
  if (!args.sent) return null;
  const r = await fetch(`${args.sent}?reset`);
  return r.json();
}

await step('a first visit over a 4 Mbit/s, 150 ms network loads with a bar and installs', async () => {
  await sentSince();
  // A session of its own: detaching it ends the emulation without leaving an override behind.
  const net = await page.context().newCDPSession(page);
  await net.send('Network.enable');
  await net.send('Network.emulateNetworkConditions', {
    offline: false, latency: 150, downloadThroughput: 4e6 / 8, uploadThroughput: 2e6 / 8,
  });
  const started = Date.now();
  await page.goto(url, { waitUntil: 'commit' });
  // The bar while it loads: what it shows and that it only goes forward.
  const bar = [];
  while (Date.now() - started < 30000) {
    const now = await page.evaluate(() => {
      const l = document.getElementById('loading');
      return {
        value: l ? Number(l.getAttribute('aria-valuenow')) : null,
        text: (document.getElementById('status') || {}).textContent || '',
        drawn: !!(window.Module && Module.pitfolkFirstFrameMs > 0),
      };
    }).catch(() => ({ value: null, text: '', drawn: false }));
    if (now.value !== null) bar.push(now);
    if (now.drawn) break;
    await page.waitForTimeout(100);
  }
  const times = await page.evaluate(() => ({ firstFrameMs: Module.pitfolkFirstFrameMs, filesMs: Module.pitfolkLoad.filesMs,
    total: Module.pitfolkLoad.total, hidden: getComputedStyle(document.getElementById('loading')).display === 'none' }));
  await net.detach();
  figures.firstFrameMs = Math.round(times.firstFrameMs);
  figures.emulatedNetwork = { playableMs: Math.round(times.firstFrameMs), filesLoadedMs: Math.round(times.filesMs), uncompressedBytes: times.total };
  const values = bar.map((b) => b.value);
  const distinct = [...new Set(values)];
  console.log(`  playable after ${(times.firstFrameMs / 1000).toFixed(2)} s at 4 Mbit/s, 150 ms (files in ${(times.filesMs / 1000).toFixed(2)} s); the bar showed ${distinct.length} steps: ${distinct.slice(0, 12).join(', ')}${distinct.length > 12 ? ', ...' : ''}`);
  check(times.hidden, 'the loading screen is still shown over the game');
  check(distinct.length >= 4, `the bar showed only ${distinct.join(', ')}`);
  check(values.every((v, i) => i === 0 || v >= values[i - 1]), `the bar went back: ${values.join(', ')}`);
  check(bar.some((b) => /MB/.test(b.text)) && !bar.some((b) => /Downloading data/.test(b.text)), `the loading text read ${[...new Set(bar.map((b) => b.text))].join(' | ')}`);
  // The page's worker, the manifest and the icon: what a browser asks of an installable app.
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, { timeout: 20000 });
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const m = await (await fetch(link.href)).json();
    const icons = await Promise.all(m.icons.map(async (i) => ({ sizes: i.sizes, ok: (await fetch(new URL(i.src, link.href))).ok })));
    const favicon = await fetch(document.querySelector('link[rel=icon]').href);
    return { name: m.name, display: m.display, orientation: m.orientation, theme: m.theme_color, start: m.start_url, icons, favicon: favicon.ok };
  });
  check(manifest.name === 'Pitfolk' && manifest.display === 'standalone' && manifest.orientation === 'portrait' && manifest.theme,
    `manifest: ${JSON.stringify(manifest)}`);
  check(['192x192', '512x512'].every((size) => manifest.icons.some((i) => i.sizes === size && i.ok)), `icons: ${JSON.stringify(manifest.icons)}`);
  check(manifest.favicon, 'no favicon');
  const installability = await cdp.send('Page.getInstallabilityErrors').catch((e) => ({ unsupported: e.message }));
  if (installability.installabilityErrors) {
    // The test's browser profile is a private one; a player's is not.
    const errors = installability.installabilityErrors.filter((e) => e.errorId !== 'in-incognito');
    check(errors.length === 0, `not installable: ${JSON.stringify(errors)}`);
    console.log('  installable: manifest and service worker found, no installability errors');
  } else {
    console.log(`  (this chromium does not report installability: ${installability.unsupported})`);
  }
  // The game's files kept for offline play, then every byte the visit cost.
  await page.waitForFunction(async () => {
    const cache = await caches.open(`pitfolk-${PITFOLK_VERSION}`);
    const kept = await Promise.all(PITFOLK_FILES.map((f) => cache.match(f.url)));
    return kept.every(Boolean) && (await cache.match('pitfolk.html'));
  }, null, { timeout: 20000, polling: 250 });
  check(await page.evaluate(() => window.pitfolkPersistAsks) === 1, 'persistent storage was not asked for once');
  const sent = await sentSince();
  if (sent) {
    figures.firstVisitWireBytes = sent.bytes;
    console.log(`  first visit over the wire: ${sent.bytes} bytes in ${sent.requests.length} requests (${sent.requests.map((r) => `${r.path.replace(/\?.*/, '')} ${r.bytes}`).join(', ')})`);
  }
});

await step('starts in Main with its HUD', async () => {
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
  // The counters are saved every 10 s; wait for a save and for its copy to IndexedDB to end.
  const target = count(await state());
  await page.waitForTimeout(11000);
  await page.waitForFunction(() => !Module.pitfolkSaves.inFlight && Module.pitfolkSaves.timer === null, null, { timeout: 15000 });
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

await step('the settings export the save as a download and import a picked file', async () => {
  let s = await state();
  await tap(s, 'settingsButton');
  s = await waitForState((x) => x.active.SettingsUI === true && x.buttons.SettingsExportButton, 'the settings panel', 5000);
  const exported = count(s);
  const [download] = await Promise.all([page.waitForEvent('download', { timeout: 10000 }), tap(s, 'SettingsExportButton')]);
  const name = download.suggestedFilename();
  check(/^pitfolk-save-\d{4}-\d{2}-\d{2}\.json$/.test(name), `the download is named ${name}`);
  const file = path.join(shots, name);
  await download.saveAs(file);
  check(readFileSync(file, 'utf8').includes('moduloStickmanKilled'), 'the downloaded save has no counters');
  s = await waitForState((x) => /downloads/.test(x.labels.SettingsStatusText || ''), 'the export status', 5000);
  // A file that is not a save is refused with the reason, and nothing changes.
  let [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: 10000 }), tap(s, 'SettingsImportButton')]);
  await chooser.setFiles({ name: 'notes.json', mimeType: 'application/json', buffer: Buffer.from('{ not a save') });
  s = await waitForState((x) => /^Not imported/.test(x.labels.SettingsStatusText || ''), 'the refusal', 5000);
  check(!s.active.ImportConfirmUI, 'a broken file reached the confirmation');
  // The downloaded save comes back through the picker and the confirmation.
  [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: 10000 }), tap(s, 'SettingsImportButton')]);
  await chooser.setFiles(file);
  s = await waitForState((x) => x.active.ImportConfirmUI === true && x.buttons.ImportConfirmButton, 'the import confirmation', 5000);
  await tap(s, 'ImportConfirmButton');
  s = await waitForState((x) => x.log.some((l) => l.includes(`Save imported from ${name}`)) && x.scene === 'Main' && !x.active.SettingsUI,
    'the imported game', 10000);
  check(count(s) >= exported, `after the import the count is ${count(s)}, the export had ${exported}`);
  console.log(`  exported ${name} (${exported} humans), a broken file refused (${s.labels.SettingsStatusText || 'status gone with the reload'}), imported back`);
});

// A tap on the field where nothing else is (the crowd's ground, below the HUD).
async function tapField() {
  const s = await state();
  const v = viewOf(s);
  const x = (v.x + v.width * 0.5) / v.pixelRatio;
  const y = (v.y + v.height * 0.62) / v.pixelRatio;
  await page.touchscreen.tap(x, y);
}

await step('a second visit offline starts from the kept files, saves, and shows the game\'s no-connection pop-up', async () => {
  const context = page.context();
  const before = count(await state());
  // Offline for the page and its worker, and as the page's navigator.onLine tells the game.
  await context.setOffline(true);
  const net = await context.newCDPSession(page);
  await net.send('Network.enable');
  await net.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  const sentBefore = await sentSince();
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.pitfolkFirstFrameMs > 0, null, { timeout: 30000 });
  let s = await waitForState((x) => x.scene === 'Main' && count(x) > 0, 'the game offline', 20000);
  check(count(s) >= before, `offline the count is ${count(s)}, was ${before}`);
  const asks = await page.evaluate(() => window.pitfolkPersistAsks || 0);
  check(asks === 0, `persistent storage asked again on the second visit (${asks} times)`);
  const sent = await sentSince();
  check(!sent || sent.requests.length === 0, `offline, the server still got ${sent && sent.requests.map((r) => r.path).join(', ')}`);
  // A finger release without a network: the game's own pop-up, input blocked.
  await tapField();
  s = await waitForState((x) => x.active.InternetErrorPopUp === true, 'the no-connection pop-up', 5000).catch(async (e) => {
    const now = await state();
    const online = await page.evaluate(() => navigator.onLine);
    throw new Error(`${e.message} (navigator.onLine ${online}, gameHasStarted ${now.fields.gameHasStarted}, ` +
      `shown: ${Object.keys(now.active).filter((k) => now.active[k]).join(', ')})`);
  });
  check(s.fields.gameHasStarted === false || s.fields.gameHasStarted === 'false' || s.fields.gameHasStarted === 0,
    `gameHasStarted is ${s.fields.gameHasStarted} with the pop-up shown`);
  await shot('offline-no-connection-pop-up');
  // Saves go on offline: hiding the page copies the save to IndexedDB at once.
  const saves = await page.evaluate(() => ({ ...Module.pitfolkSaves, timer: null }));
  await setHidden(true);
  await page.waitForFunction((n) => Module.pitfolkSaves.done > n && !Module.pitfolkSaves.inFlight, saves.done, { timeout: 10000 });
  check(await page.evaluate(() => Module.pitfolkSaves.failed) === saves.failed, 'a save copy failed offline');
  await setHidden(false);
  // The network back: the next release hides the pop-up and play goes on.
  await net.detach();
  await context.setOffline(false);
  await page.waitForTimeout(1200);
  await tapField();
  s = await waitForState((x) => !x.active.InternetErrorPopUp, 'the pop-up to go with the network back', 5000);
  console.log(`  offline: started from the cache with ${count(s)} humans, the save copied while offline, the pop-up came and went`);
  void sentBefore;
});

await step('the save is copied to IndexedDB only after changes, at most once a second, and at once when hidden or left', async () => {
  // Idle (no couple producing in a fresh game is not guaranteed): count copies over 10 s.
  const at = async () => page.evaluate(() => ({ done: Module.pitfolkSaves.done, requested: Module.pitfolkSaves.requested, t: performance.now() }));
  let a = await at();
  await page.waitForTimeout(10000);
  let b = await at();
  const idle = b.done - a.done;
  // Held on the crowd, the store commits every few frames.
  a = await at();
  await hold([{ x: 175, y: 440 }, { x: 215, y: 450 }], 12000, 30);
  b = await at();
  const seconds = (b.t - a.t) / 1000;
  const held = b.done - a.done;
  figures.saveCopiesPerMinute = { idle: Math.round(idle * 6), held: Math.round((held / seconds) * 60) };
  console.log(`  copies to IndexedDB: ${idle} in 10 s idle, ${held} in ${seconds.toFixed(1)} s holding the crowd (${b.requested - a.requested} commits asked for one)`);
  check(held <= Math.ceil(seconds) + 1, `${held} copies in ${seconds.toFixed(1)} s`);
  check(held >= 1, 'holding the crowd changed the save but nothing was copied');
  // Hidden: the copy starts in the same event, not a second later.
  await page.waitForFunction(() => !Module.pitfolkSaves.inFlight && Module.pitfolkSaves.timer === null, null, { timeout: 5000 });
  const hidden = await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
    return Module.pitfolkSaves.inFlight;
  });
  check(hidden, 'hiding the page did not start a copy at once');
  await setHidden(false);
  await page.waitForFunction(() => !Module.pitfolkSaves.inFlight, null, { timeout: 5000 });
  // Left: the same, and the game stops.
  const left = await page.evaluate(() => {
    window.dispatchEvent(new PageTransitionEvent('pagehide', { persisted: false }));
    return { inFlight: Module.pitfolkSaves.inFlight, stopped: !!Module.pitfolkStopped };
  });
  check(left.inFlight && left.stopped, `leaving the page: ${JSON.stringify(left)}`);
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

// The game's layout on a window of SIZE: a portrait column no wider than 9:16, centred, the
// whole height; every button inside it and above the banner.
function checkLayout(s, size, what) {
  const v = viewOf(s);
  const pageW = size.width * v.pixelRatio;
  const pageH = size.height * v.pixelRatio;
  check(v.width <= Math.round(v.height * 9 / 16) + 1, `${what}: the column is ${v.width}x${v.height}, wider than 9:16`);
  check(v.height === pageH || v.width === pageW, `${what}: the column ${v.width}x${v.height} uses neither the height nor the width of ${pageW}x${pageH}`);
  check(Math.abs(v.x - (pageW - v.width) / 2) <= 1, `${what}: the column starts at ${v.x}, not centred in ${pageW}`);
  check(s.screen.width === v.width && s.screen.height === v.height, `${what}: the game lays out for ${s.screen.width}x${s.screen.height}, its column is ${v.width}x${v.height}`);
  const bannerTop = v.height - (100 * v.width) / 1080;
  const off = [];
  for (const [name, b] of Object.entries(s.buttons)) {
    if (b.x < -0.5 || b.y < -0.5 || b.x + b.width > v.width + 0.5 || b.y + b.height > v.height + 0.5) off.push(`${name} leaves the column`);
    else if (b.y + b.height > bannerTop + 0.5) off.push(`${name} runs under the banner`);
  }
  check(off.length === 0, `${what}: ${off.join('; ')}`);
}

await step('the game lays out as a portrait column on every window shape', async () => {
  const shapes = [
    { width: 390, height: 844 }, { width: 360, height: 640 }, { width: 412, height: 915 },
    { width: 768, height: 1024 }, { width: 844, height: 390 }, { width: 1280, height: 720, desktop: true },
  ];
  const rows = [];
  for (const size of shapes) {
    const what = `${size.width}x${size.height}`;
    const touch = !size.desktop;
    const ctx = await browser.newContext({ viewport: { width: size.width, height: size.height }, deviceScaleFactor: 1, hasTouch: touch, isMobile: touch });
    await openPage(ctx);
    await load();
    let s = await waitForState((x) => x.scene === 'Main' && x.buttons.TutoNextButton, `the how-to-play panel at ${what}`, 20000);
    checkLayout(s, size, `${what} first screen`);
    // The game can be started: the panel's button is reached and closes it.
    s = await closeTutorial();
    await page.waitForTimeout(500);
    s = await state();
    checkLayout(s, size, `${what} playing`);
    await tap(s, 'shopButton');
    s = await waitForState((x) => x.active.ShopUI === true, `the shop at ${what}`, 5000);
    await page.waitForTimeout(700);
    s = await state();
    checkLayout(s, size, `${what} shop`);
    await shot(`layout-${what}-shop`);
    await tap(s, 'ShopCloseButton');
    await waitForState((x) => !x.active.ShopUI, `the shop to close at ${what}`, 5000);
    const v = viewOf(s);
    rows.push(`${what.padEnd(9)} column ${v.width}x${v.height} at x ${v.x}, ${Object.keys(s.buttons).length} shop buttons inside`);
    await ctx.close();
  }
  console.log(rows.map((r) => `  ${r}`).join('\n'));
});

await step('a phone turned mid-game keeps the HUD and its icons in the column', async () => {
  const ctx = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  await openPage(ctx);
  await load();
  await waitForState((x) => x.scene === 'Main' && x.buttons.TutoNextButton, 'the field', 20000);
  await closeTutorial();
  for (const size of [{ width: 844, height: 390 }, { width: 390, height: 844 }]) {
    await page.setViewportSize(size);
    const s = await waitForState((x) => x.screen.height === size.height, `the column at ${size.width}x${size.height}`, 5000);
    checkLayout(s, size, `turned to ${size.width}x${size.height}`);
    const icons = ['settingsButton', 'GDPRButton', 'hapticsButton', 'soundButton'].filter((b) => s.buttons[b]);
    check(icons.length === 4, `only ${icons.join(', ')} of the four icon buttons at ${size.width}x${size.height}`);
    await shot(`turned-${size.width}x${size.height}`);
  }
  // A notch and a home bar (the device's safe area) are kept clear; the game reads them when
  // the window changes, as on a phone turned back.
  await page.evaluate(() => {
    document.getElementById('safe-area').style.padding = '47px 0px 34px 0px';
  });
  await page.setViewportSize({ width: 390, height: 800 });
  await waitForState((x) => x.view && x.view.height === 800 - 47 - 34, 'the column between notch and home bar at 390x800', 5000);
  await page.setViewportSize({ width: 390, height: 844 });
  const s = await waitForState((x) => x.view && x.view.height === 844 - 47 - 34, 'the column between notch and home bar', 5000);
  check(s.view.y === 47, `with the safe area the column starts ${s.view.y} px from the top`);
  checkLayout(s, { width: 390, height: 844 - 47 - 34 }, 'with the safe area');
  await shot('safe-area-notch-and-home-bar');
  await ctx.close();
});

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
    // A figure to compare, not a pass mark: the machine's load decides it as much as the code.
    console.log(`  ${figures[key].fps} fps with ${agents} agents; a clear-only page ${figures[key].clearOnlyFps} fps`);
  });
}
await unpaced.close();

// The game's frame rate as a player gets it: paced to the game's 30 a second by the page's
// animation frames, holding the crowd, at 1x and 4x CPU (DevTools' throttling) and at device
// pixel ratios 1 and 3; the median of several runs, with the 95th percentile of the gaps
// between game frames. An older build (--before-url) is measured in the same run beside it.
const fpsRuns = Number(args['fps-runs'] || 3);
const fpsSeconds = Number(args['fps-seconds'] || 30);
const paced = await chromium.launch({ executablePath, headless: true, args: browserArgs });

async function pacedRun(pageUrl, dpr, cpu) {
  viewport = { width: 390, height: 844 };
  const ctx = await paced.newContext({ viewport, deviceScaleFactor: dpr, hasTouch: true, isMobile: true });
  await openPage(ctx);
  await page.goto(pageUrl, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => window.Module && Module.pitfolkFirstFrameMs > 0, null, { timeout: 60000 });
  await waitForState((x) => x.scene === 'Main' && x.buttons.TutoNextButton, 'the field', 30000);
  await closeTutorial();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpu });
  // Watches every animation frame: the browser's frames, and when the game drew one.
  await page.evaluate(() => {
    const w = { browser: 0, gaps: [], last: Module.pitfolkFrames || 0, lastAt: 0, on: true };
    window.pitfolkWatch = w;
    const tick = (t) => {
      if (!w.on) return;
      w.browser += 1;
      const frames = Module.pitfolkFrames || 0;
      if (frames !== w.last) {
        if (w.lastAt > 0) w.gaps.push(t - w.lastAt);
        w.last = frames;
        w.lastAt = t;
      }
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  const a = await page.evaluate(() => [Module.pitfolkFrames || 0, pitfolkWatch.browser, performance.now()]);
  await hold([{ x: 180, y: 430 }, { x: 210, y: 440 }], fpsSeconds * 1000, 40);
  const b = await page.evaluate(() => [Module.pitfolkFrames || 0, pitfolkWatch.browser, performance.now(), pitfolkWatch.gaps]);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await ctx.close();
  const seconds = (b[2] - a[2]) / 1000;
  const gaps = b[3].slice().sort((x, y) => x - y);
  return {
    game: (b[0] - a[0]) / seconds,
    browser: (b[1] - a[1]) / seconds,
    p95: gaps.length ? gaps[Math.min(gaps.length - 1, Math.floor(gaps.length * 0.95))] : NaN,
  };
}

const median = (xs) => xs.slice().sort((x, y) => x - y)[Math.floor(xs.length / 2)];
const builds = [['this build', url]];
if (args['before-url']) builds.unshift(['before', args['before-url']]);
const table = [];
// Case by case, the builds one after the other: the machine's load changes over minutes.
for (const dpr of fpsRuns > 0 ? [1, 3] : []) {
  for (const cpu of [1, 4]) {
    for (const [build, pageUrl] of builds) {
      await step(`${build}: paced frame rate at 390x844, DPR ${dpr}, ${cpu}x CPU, fingers held (${fpsRuns} x ${fpsSeconds} s)`, async () => {
        const runs = [];
        for (let i = 0; i < fpsRuns; i++) runs.push(await pacedRun(pageUrl, dpr, cpu));
        const row = {
          build, dpr, cpu,
          gameFps: Math.round(median(runs.map((r) => r.game)) * 10) / 10,
          browserFps: Math.round(median(runs.map((r) => r.browser)) * 10) / 10,
          p95GapMs: Math.round(median(runs.map((r) => r.p95))),
          runs: runs.map((r) => Math.round(r.game * 10) / 10),
        };
        table.push(row);
        console.log(`  game ${row.gameFps} fps (runs ${row.runs.join(', ')}), browser ${row.browserFps} fps, p95 gap ${row.p95GapMs} ms`);
      });
    }
  }
}
await paced.close();
figures.pacedFps = table;
console.log('paced frame rate, 390x844 holding the crowd (median of runs):');
console.log('  build        DPR  CPU   game fps  browser fps  p95 gap ms');
for (const r of table) {
  console.log(`  ${r.build.padEnd(11)}  ${String(r.dpr).padStart(3)}  ${String(r.cpu).padStart(2)}x  ${String(r.gameFps).padStart(8)}  ${String(r.browserFps).padStart(11)}  ${String(r.p95GapMs).padStart(10)}`);
}
// One line each in the form of the benchmarks' output, for tools that collect them.
for (const r of table) {
  console.log(`BM_Web_PacedFrame/${r.build === 'before' ? 'before/' : ''}dpr${r.dpr}/cpu${r.cpu}  game_fps=${r.gameFps} browser_fps=${r.browserFps} p95_gap_ms=${r.p95GapMs}`);
}

const passed = results.filter((r) => r.ok).length;
const failed = results.length - passed;
if (args.figures) writeFileSync(args.figures, JSON.stringify(figures, null, 2) + '\n');
console.log(`figures: ${JSON.stringify(figures)}`);
console.log(`screenshots in ${shots}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
