// Plays the browser build in Debian's headless chromium at a phone's size,
// by touch: the main menu appears; tapping through the level menu starts
// level 1 and spends a heart; the solver's swipes win it; after a reload the
// next level is open and the hearts are as they were. Saves screenshots of the
// main menu and a level into docs/ and prints the page's figures.
//
//   node tests/web/play.mjs [BUILD-DIR]      (default: build-web)
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { readFileSync, statSync, copyFileSync, mkdirSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const build = resolve(process.argv[2] || join(repo, 'build-web'));
const shots = join(build, 'shots');
mkdirSync(shots, { recursive: true });

let passed = 0;
let failed = 0;
function check(ok, what) {
  if (ok) {
    passed++;
    console.log(`ok: ${what}`);
  } else {
    failed++;
    console.log(`FAILED: ${what}`);
  }
  return ok;
}

// --- the page, served as a web server would (gzip where asked) ---------------
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = createServer((req, res) => {
  const path = join(build, decodeURIComponent(new URL(req.url, 'http://x').pathname));
  if (!path.startsWith(build)) { res.writeHead(403); res.end(); return; }
  let body;
  try { body = readFileSync(path); } catch { res.writeHead(404); res.end(); return; }
  const headers = { 'Content-Type': types[extname(path)] || 'application/octet-stream', 'Cache-Control': 'no-store' };
  if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
    body = gzipSync(body, { level: 9 });
    headers['Content-Encoding'] = 'gzip';
  }
  res.writeHead(200, headers);
  res.end(body);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/zubo.html`;

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (Debian package chromium)');
}

const browser = await chromium.launch({
  executablePath: chromiumPath(),
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
});
// One context: its IndexedDB is what a reload must find again.
const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
const page = await context.newPage();
const errors = [];
page.on('pageerror', (e) => errors.push(e.message));
// A drawing that cannot be shown (a missing file, no SVG rasteriser) is a page error too.
page.on('console', (m) => { if (/abort|exception|error|^Art: /i.test(m.text()) && !/GL Driver|favicon|404/.test(m.text())) errors.push(m.text()); });

const state = () => page.evaluate(() => JSON.parse(Module.ccall('zubo_web_state', 'string', [], [])));
const scene = async () => (await state()).scene;

// design pixels (1080 x 1920, y up) -> page pixels, through the host's letterbox
async function toPage(x, y) {
  const box = await page.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return { w: r.width, h: r.height, x: r.left, y: r.top }; });
  const k = Math.min(box.w / 1080, box.h / 1920);
  return { x: box.x + (box.w - 1080 * k) / 2 + x * k, y: box.y + (box.h - 1920 * k) / 2 + (1920 - y) * k };
}

const whereIs = (name) => page.evaluate((n) => Module.ccall('zubo_web_where', 'string', ['string'], [n]), name);

// Taps `name` once it is on screen and has come to rest (panels slide in).
async function tap(name) {
  let where = '';
  let still = 0;
  for (const end = Date.now() + 8000; still < 3; ) {
    const now = await whereIs(name);
    still = now && now === where ? still + 1 : 0;
    where = now;
    if (Date.now() > end) throw new Error(`"${name}" is not on screen at rest (scene ${await scene()})`);
    await page.waitForTimeout(100);
  }
  const [x, y] = where.split(' ').map(Number);
  const p = await toPage(x, y);
  await page.touchscreen.tap(p.x, p.y);
  await page.waitForTimeout(400);
}

// a finger drawn across the middle of the screen, as a player swipes
async function swipe(direction) {
  const c = await toPage(540, 960);
  const d = { right: [1, 0], left: [-1, 0], up: [0, -1], down: [0, 1] }[direction];
  const cdp = await context.newCDPSession(page);
  const steps = 6;
  const at = (i) => [{ x: c.x + (d[0] * 120 * i) / steps, y: c.y + (d[1] * 120 * i) / steps }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  for (let i = 1; i <= steps; i++) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i) });
    await page.waitForTimeout(16);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

async function waitFor(pred, what, ms = 8000) {
  const end = Date.now() + ms;
  for (;;) {
    const s = await state();
    if (pred(s)) return s;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}; state ${JSON.stringify(s).slice(0, 300)}`);
    await page.waitForTimeout(100);
  }
}

// The player switches away and back, as on a phone: the game pauses (saving
// its hearts) and the data folder is written to IndexedDB.
async function hideAndShow() {
  const set = (v) => page.evaluate((v) => {
    Object.defineProperty(document, 'visibilityState', { value: v, configurable: true });
    Object.defineProperty(document, 'hidden', { value: v === 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, v);
  await set('hidden');
  await page.waitForFunction(() => !(Module.zuboSync && Module.zuboSync.running), null, { timeout: 10000 });
  await set('visible');
  await page.waitForTimeout(200);
  return (await state()).store;
}

async function load() {
  const start = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.zuboFirstFrameTime !== undefined, null, { timeout: 30000 });
  return { wall: Date.now() - start, firstFrame: await page.evaluate(() => window.zuboFirstFrameTime) };
}

try {
  const first = await load();
  check((await scene()) === 0, 'the main menu appears');
  check(Boolean(await page.evaluate(() => Module.ccall('zubo_web_where', 'string', ['string'], ['Play']))), 'its Play button is on screen');
  const scrolled = await page.evaluate(() => [window.scrollX, window.scrollY, document.documentElement.scrollHeight <= window.innerHeight]);
  check(scrolled[0] === 0 && scrolled[1] === 0 && scrolled[2], 'the page does not scroll');

  // a first visit is asked about ads first; the player answers "No, general ads only"
  const asked = await waitFor((s) => s.deviceScreen, 'the consent form', 4000).catch(() => null);
  if (asked) {
    const p = await toPage(540, 740);
    await page.touchscreen.tap(p.x, p.y);
    await waitFor((s) => !s.deviceScreen, 'the consent form to close');
  }
  await page.waitForTimeout(500);
  await page.screenshot({ path: join(shots, 'web_main_menu.png') });
  await state();
  await page.waitForTimeout(2000);
  const menuTurnMs = (await state()).turnMs;
  const heartsBefore = (await hideAndShow()).life;
  check(Number.isInteger(heartsBefore) && heartsBefore > 0, `the hearts are saved when the page is hidden (${heartsBefore})`);
  await tap('Play');
  if (process.env.ZUBO_WEB_DEBUG) await page.screenshot({ path: join(shots, 'debug_after_play.png') });
  await tap('Chapter 1');
  if (process.env.ZUBO_WEB_DEBUG) await page.screenshot({ path: join(shots, 'debug_after_chapter.png') });
  await waitFor((s) => s.scene !== 0, 'the chapter 1 level menu');
  await page.waitForTimeout(600);
  // the chapter's intro plays the first time; a player skips it
  if (await whereIs('Skip')) await tap('Skip');
  await tap('Level 1');
  const inLevel = await waitFor((s) => s.scene === 1, 'level 1');
  check(inLevel.scene === 1, 'tapping through the level menu starts level 1');
  await page.waitForTimeout(1000);
  const spent = (await hideAndShow()).life;
  check(spent === heartsBefore - 1, `starting it spends a heart (${heartsBefore} -> ${spent})`);
  await page.screenshot({ path: join(shots, 'web_level.png') });

  const solution = await page.evaluate(() => Module.ccall('zubo_web_solution', 'string', ['number'], [1]));
  check(solution.length > 0, `the solver finds level 1's win in the page: ${solution}`);
  await state();
  await page.waitForTimeout(2000);
  const turnMs = (await state()).turnMs;
  for (const s of solution.split(',')) {
    await swipe(s);
    await page.waitForTimeout(700);
  }
  const won = await waitFor((s) => s.store['2isLocked'] === 1, 'level 2 to open', 10000).catch((e) => (console.log(e.message), null));
  check(won !== null, 'the swipes win level 1 (level 2 opens)');
  const heartsAfterWin = (await hideAndShow()).life;

  // the page closed and opened again: IndexedDB must have the progress
  const second = await load();
  await page.waitForTimeout(500);
  const after = await state();
  check(after.store['2isLocked'] === 1, 'after a reload the next level is open');
  check(after.store.life === heartsAfterWin, `after a reload the hearts are as they were (${heartsAfterWin} -> ${after.store.life})`);
  check(errors.length === 0, `no page errors${errors.length ? ': ' + errors.join(' | ') : ''}`);

  // frame time where creatures walk and a gun fires (chapter 3)
  const busyMs = {};
  for (const index of [48, 50]) {
    await page.evaluate((i) => Module.ccall('zubo_web_load', null, ['number'], [i]), index);
    await page.waitForFunction((i) => JSON.parse(Module.ccall('zubo_web_state', 'string', [], [])).scene === i, index, { timeout: 10000 });
    await page.waitForTimeout(300);
    await state();  // drops the turns of the load itself
    await page.waitForTimeout(2000);
    busyMs[index] = (await state()).turnMs;
  }

  // a browser that keeps no IndexedDB (some private modes): the game starts
  // from defaults and says once why progress will not last
  const bare = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  await bare.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
  const lines = [];
  const p2 = await bare.newPage();
  p2.on('console', (m) => lines.push(m.text()));
  await p2.goto(url);
  await p2.waitForFunction(() => window.zuboFirstFrameTime !== undefined, null, { timeout: 30000 });
  const bareScene = await p2.evaluate(() => JSON.parse(Module.ccall('zubo_web_state', 'string', [], [])).scene);
  check(bareScene === 0 && lines.some((l) => /^Saved data: the browser's storage cannot be used/.test(l)),
    'without IndexedDB the main menu still appears, with one error line about the saved data');
  await bare.close();

  // figures
  const size = (f) => statSync(join(build, f)).size;
  const gz = (f) => gzipSync(readFileSync(join(build, f)), { level: 9 }).length;
  const files = ['zubo.html', 'zubo.js', 'zubo.wasm', 'zubo.data'];
  const raw = files.reduce((a, f) => a + size(f), 0);
  const packed = files.reduce((a, f) => a + gz(f), 0);
  console.log(`figures: wasm ${size('zubo.wasm')} bytes (${gz('zubo.wasm')} gzip); download ${raw} bytes (${packed} gzip)`);
  console.log(`figures: first frame ${first.firstFrame.toFixed(0)} ms after navigation (reload ${second.firstFrame.toFixed(0)} ms); a frame (events, engine, drawing) ${menuTurnMs.toFixed(2)} ms on the main menu, ${turnMs.toFixed(2)} ms in level 1`);
  console.log(`figures: a frame with a walking creature (level 48) ${busyMs[48].toFixed(2)} ms, with a gun firing (level 50) ${busyMs[50].toFixed(2)} ms`);
  check(packed < 3 * 1024 * 1024, 'the compressed download is under 3 MB');
  if (process.env.ZUBO_WEB_SHOTS_TO_DOCS) {
    copyFileSync(join(shots, 'web_main_menu.png'), join(repo, 'docs', 'web_main_menu.png'));
    copyFileSync(join(shots, 'web_level.png'), join(repo, 'docs', 'web_level.png'));
  }
} catch (e) {
  check(false, e.message);
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
