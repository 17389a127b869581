// Plays the browser build in Debian's headless chromium at a phone's size, by
// touch, as an installed app:
// - first start: the main menu appears and fills the page (no bars above or
//   below it); the manifest parses, its icons load
//   at their sizes, the browser finds the app installable, the service worker
//   is active, persistent storage was asked for;
// - offline: a reload still shows the main menu; tapping through the level
//   menu starts level 1 (a heart spent, the screen kept awake, a hand showing
//   the first swipe until it is swiped) and the solver's swipes win it; the
//   page reloads at once after the win, and the
//   next level and the hearts are there; the back gesture opens the exit
//   question; the safe area reaches the game;
// - an update: build B (one content file changed) replaces A on the server;
//   the next start still runs A and reports the update, the one after runs B
//   alone and A's cache is gone;
// - without IndexedDB the game starts and says once why progress will not last.
// Saves screenshots into BUILD-DIR/shots (and docs/ with ZUBO_WEB_SHOTS_TO_DOCS)
// and prints the page's figures.
//
//   node tests/web/play.mjs [BUILD-DIR]      (default: build-web; serves BUILD-DIR/site)
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { cpSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, appendFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const build = resolve(process.argv[2] || join(repo, 'build-web'));
const siteA = join(build, 'site');
const shots = join(build, 'shots');
mkdirSync(shots, { recursive: true });
const work = mkdtempSync(join(tmpdir(), 'zubo-web-test-'));

// the whole run is bounded: a hung browser fails the test instead of CI
const watchdog = setTimeout(() => {
  console.log('FAILED: the browser test did not finish in 5 minutes');
  process.exit(1);
}, 300000);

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

// --- the site, served as a static server would: .gz files where gzip is
// accepted, each response with its ETag and Last-Modified, and "304 Not
// Modified" to a request that names them; `served` counts the bytes of the
// bodies sent
let root = siteA;
let served = 0;
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};
const server = createServer((req, res) => {
  let rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  if (rel.endsWith('/')) rel += 'index.html';
  const path = join(root, rel);
  if (!path.startsWith(root + sep)) { res.writeHead(403); res.end(); return; }
  const headers = { 'Content-Type': types[extname(path)] || 'application/octet-stream', 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' };
  let body;
  let file = path;
  try {
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '') && existsSync(path + '.gz')) {
      file = path + '.gz';
      headers['Content-Encoding'] = 'gzip';
    }
    body = readFileSync(file);
  } catch { res.writeHead(404); res.end(); return; }
  const modified = new Date(Math.floor(statSync(file).mtimeMs / 1000) * 1000);
  headers.ETag = `"${createHash('sha256').update(body).digest('hex').slice(0, 20)}"`;
  headers['Last-Modified'] = modified.toUTCString();
  const since = Date.parse(req.headers['if-modified-since'] || '');
  const match = req.headers['if-none-match'];
  if (match ? match.split(/\s*,\s*/).includes(headers.ETag) : since >= modified.getTime()) {
    res.writeHead(304, headers);
    res.end();
    return;
  }
  served += body.length;
  res.writeHead(200, headers);
  res.end(body);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (Debian package chromium)');
}

// A profile of its own, as a phone's browser has: installability, service
// workers and storage behave as outside a private window.
function launch(profile) {
  return chromium.launchPersistentContext(join(work, profile), {
    executablePath: chromiumPath(),
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
    viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true, deviceScaleFactor: 1,
  });
}

// FNV-1a over the /content files of a build's package, as the game hashes
// what it reads: path, zero, bytes, zero, in path order.
function packageHash(site) {
  const js = readFileSync(join(site, 'content.js'), 'utf8');
  const meta = JSON.parse(/loadPackage\((\{"files":[\s\S]*?\})\);/.exec(js)[1]);
  const data = readFileSync(join(site, 'content.data'));
  const files = meta.files.filter((f) => f.filename.startsWith('/content/')).sort((a, b) => (a.filename < b.filename ? -1 : 1));
  let h = 0xcbf29ce484222325n;
  const mix = (byte) => { h = BigInt.asUintN(64, (h ^ BigInt(byte)) * 0x100000001b3n); };
  for (const f of files) {
    for (const byte of Buffer.from(f.filename)) mix(byte);
    mix(0);
    for (const byte of data.subarray(f.start, f.end)) mix(byte);
    mix(0);
  }
  return h.toString(16).padStart(16, '0');
}
const buildOf = (site) => JSON.parse(readFileSync(join(site, 'build.json'), 'utf8')).build;
// What a site's files weigh as the server sends them (gzip where it has a
// .gz): the build's files, its build.json and the service worker.
function sentSize(site) {
  const names = JSON.parse(readFileSync(join(site, 'build.json'), 'utf8')).files.map(([p]) => (p === './' ? 'index.html' : p));
  const size = (f) => statSync(join(site, existsSync(join(site, f + '.gz')) ? f + '.gz' : f)).size;
  return [...names, 'build.json', 'sw.js'].reduce((a, f) => a + size(f), 0);
}
const buildCaches = () => page.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith('zubo-build-')));

const errors = [];
let context;
let page;
async function player(profile) {
  context = await launch(profile);
  page = context.pages()[0] || await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  // A drawing that cannot be shown (a missing file, no SVG rasteriser) is a page error too.
  page.on('console', (m) => { if (/abort|exception|error|^Art: /i.test(m.text()) && !/GL Driver|favicon|404|ERR_INTERNET_DISCONNECTED/.test(m.text())) errors.push(m.text()); });
}
await player('player');

const state = () => page.evaluate(() => JSON.parse(Module.ccall('zubo_web_state', 'string', [], [])));
const scene = async () => (await state()).scene;
const textOf = (name) => page.evaluate((n) => Module.ccall('zubo_web_text', 'string', ['string'], [n]), name);

const canvasBox = () => page.evaluate(() => { const r = Module.canvas.getBoundingClientRect(); return { w: r.width, h: r.height, x: r.left, y: r.top }; });

// design pixels (y up; the design grows with the canvas's shape) -> page pixels
async function toPage(x, y) {
  const box = await canvasBox();
  const [w, h] = (await state()).design;
  const k = box.w / w;
  return { x: box.x + x * k, y: box.y + (h - y) * k };
}

// The phone's own forms (consent, review) keep to the 1080 x 1920 reference, centred.
async function toPageOfReference(x, y) {
  const [w, h] = (await state()).design;
  return toPage(x + (w - 1080) / 2, y + (h - 1920) / 2);
}

// The share of a page row (0 top, -1 bottom) that is black, as bars are.
async function blackInRow(row) {
  const png = (await page.screenshot()).toString('base64');
  return page.evaluate(async ([data, row]) => {
    const img = new Image();
    img.src = `data:image/png;base64,${data}`;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, row < 0 ? img.height + row : row, img.width, 1).data;
    let black = 0;
    for (let i = 0; i < px.length; i += 4) if (px[i] + px[i + 1] + px[i + 2] < 24) black++;
    return black / img.width;
  }, [png, row]);
}

const whereIs = (name) => page.evaluate((n) => Module.ccall('zubo_web_where', 'string', ['string'], [n]), name);

// Waits for `name` on screen and at rest (panels slide in).
async function atRest(name, ms = 8000) {
  let where = '';
  let still = 0;
  for (const end = Date.now() + ms; still < 3; ) {
    const now = await whereIs(name);
    still = now && now === where ? still + 1 : 0;
    where = now;
    if (Date.now() > end) throw new Error(`"${name}" is not on screen at rest (scene ${await scene()})`);
    await page.waitForTimeout(100);
  }
  return where.split(' ').map(Number);
}

async function tap(name) {
  const [x, y] = await atRest(name);
  const p = await toPage(x, y);
  await page.touchscreen.tap(p.x, p.y);
  await page.waitForTimeout(400);
}

// a finger drawn across the middle of the screen, as a player swipes
async function swipe(direction) {
  const [w, h] = (await state()).design;
  const c = await toPage(w / 2, h / 2);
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
  await page.waitForFunction(() => !(Module.zuboSync && Module.zuboSync.pending), null, { timeout: 10000 });
  await set('visible');
  await page.waitForTimeout(200);
  return (await state()).store;
}

// One start of the app, to its first frame (the main menu).
async function start() {
  const begin = Date.now();
  await page.goto(base);
  await page.waitForFunction(() => window.zuboFirstFrameTime !== undefined, null, { timeout: 30000 });
  return { wall: Date.now() - begin, firstFrame: await page.evaluate(() => window.zuboFirstFrameTime) };
}

const tapped = async (x, y) => { const p = await toPage(x, y); await page.touchscreen.tap(p.x, p.y); };

const figures = {};
try {
  // --- first start, online ----------------------------------------------------------
  served = 0;
  const first = await start();
  figures.first = first.firstFrame;
  check((await scene()) === 0, 'the main menu appears');
  check(Boolean(await whereIs('Play')), 'its Play button is on screen');
  const scrolled = await page.evaluate(() => [window.scrollX, window.scrollY, document.documentElement.scrollHeight <= window.innerHeight]);
  check(scrolled[0] === 0 && scrolled[1] === 0 && scrolled[2], 'the page does not scroll');

  // a first visit is asked about ads first; the player answers "No, general ads only"
  const asked = await waitFor((s) => s.deviceScreen, 'the consent form', 4000).catch(() => null);
  if (asked) {
    const p = await toPageOfReference(540, 740);
    await page.touchscreen.tap(p.x, p.y);
    await waitFor((s) => !s.deviceScreen, 'the consent form to close');
  }
  await page.waitForTimeout(500);
  await page.screenshot({ path: join(shots, 'web_main_menu.png') });
  // the game fills the page: no bars above or below it
  const box = await canvasBox();
  const [designW, designH] = (await state()).design;
  const bars = [await blackInRow(0), await blackInRow(-1)];
  check(box.x === 0 && box.y === 0 && box.w === 390 && box.h === 844 && Math.abs(designW / designH - 390 / 844) < 0.01 &&
    bars[0] < 0.05 && bars[1] < 0.05,
    `no black bars: the top and bottom rows of the page are drawn by the game (canvas ${box.w}x${box.h}, design ${designW.toFixed(0)}x${designH.toFixed(0)}, black ${bars.map((b) => (b * 100).toFixed(0) + '%').join(' and ')})`);
  await state();
  await page.waitForTimeout(2000);
  figures.menuTurnMs = (await state()).turnMs;

  const worker = await page.waitForFunction(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    return reg && reg.active && reg.active.state === 'activated' ? reg.active.scriptURL : null;
  }, null, { timeout: 30000, polling: 200 }).then((h) => h.jsonValue()).catch(() => null);
  check(worker !== null && worker.endsWith('/sw.js'), 'the service worker is active after the first start');
  check(JSON.stringify(await buildCaches()) === JSON.stringify([`zubo-build-${buildOf(siteA)}`]),
    'it keeps the build in one cache named after the build');
  // the worker's copy of the build is what the page fetched, not a second download
  figures.firstVisit = served;
  check(served <= 1.1 * sentSize(siteA),
    `a first visit downloads the build once: ${served} bytes served for a build of ${sentSize(siteA)}`);

  const cdp = await context.newCDPSession(page);
  const manifest = await cdp.send('Page.getAppManifest');
  const parsed = manifest.data ? JSON.parse(manifest.data) : {};
  check(manifest.errors.length === 0 && parsed.name === 'Zubo' && parsed.short_name === 'Zubo' &&
    ['standalone', 'fullscreen'].includes(parsed.display) && parsed.orientation === 'portrait' && parsed.start_url,
    `the manifest parses${manifest.errors.length ? ': ' + JSON.stringify(manifest.errors) : ''}`);
  const icons = await page.evaluate(async (list) => Promise.all(list.map((icon) => new Promise((done) => {
    const img = new Image();
    img.onload = () => done({ ...icon, got: `${img.naturalWidth}x${img.naturalHeight}` });
    img.onerror = () => done({ ...icon, got: 'none' });
    img.src = new URL(icon.src, document.querySelector('link[rel=manifest]').href).href;
  }))), parsed.icons || []);
  check(icons.length >= 2 && icons.every((i) => i.got === i.sizes) && ['192x192', '512x512'].every((s) => icons.some((i) => i.sizes === s)) &&
    icons.some((i) => (i.purpose || '').includes('maskable')),
    `its icons load at their declared sizes, one maskable (${icons.map((i) => `${i.src} ${i.got}`).join(', ')})`);
  const touchIcon = await page.evaluate(() => new Promise((done) => {
    const img = new Image();
    img.onload = () => done(`${img.naturalWidth}x${img.naturalHeight}`);
    img.onerror = () => done('none');
    img.src = document.querySelector('link[rel=apple-touch-icon]').href;
  }));
  check(touchIcon === '180x180', `the home-screen icon of iPhones loads (${touchIcon})`);
  let installErrors = null;
  for (let i = 0; i < 20 && (installErrors === null || installErrors.length); i++) {
    if (i) await page.waitForTimeout(250);
    installErrors = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors;
  }
  check(installErrors.length === 0, `the browser finds it installable${installErrors.length ? ': ' + JSON.stringify(installErrors) : ''}`);
  await cdp.detach();

  const app = await page.evaluate(async () => ({ asked: Module.zuboApp.persistAsked, kept: await navigator.storage.persisted() }));
  const s0 = await state();
  check(app.asked && s0.savesMayBeCleared === !app.kept, `persistent storage was asked for (${app.kept ? 'granted' : 'refused'})`);
  const storageNote = await textOf('Storage Note En');
  check(storageNote === (app.kept ? '' : 'This browser may clear your saved progress'),
    `the settings say so when it is refused ("${storageNote}")`);

  const heartsBefore = (await hideAndShow()).life;
  check(Number.isInteger(heartsBefore) && heartsBefore > 0, `the hearts are saved when the page is hidden (${heartsBefore})`);
  const contentA = s0.content;
  check(contentA === packageHash(siteA), `the game reports the content hash of its build (${contentA})`);

  // --- offline ----------------------------------------------------------------------
  await context.setOffline(true);
  const offline = [(await start()).firstFrame];
  check((await scene()) === 0 && (await page.evaluate(() => fetch('sw.js?probe').then(() => false, () => true))),
    'offline, a reload shows the main menu');
  for (let i = 0; i < 4; i++) offline.push((await start()).firstFrame);
  offline.sort((a, b) => a - b);
  figures.offline = offline;
  await tap('Play');
  await tap('Chapter 1');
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
  check((await state()).awake, 'the screen is kept awake in the level');
  await page.screenshot({ path: join(shots, 'web_level.png') });
  check(Boolean(await whereIs('Swipe Hand')), 'level 1 shows its first swipe with a hand');

  const solution = await page.evaluate(() => Module.ccall('zubo_web_solution', 'string', ['number'], [1]));
  check(solution.length > 0, `the solver finds level 1's win in the page: ${solution}`);
  await state();
  await page.waitForTimeout(2000);
  figures.levelTurnMs = (await state()).turnMs;
  const swipes = solution.split(',');
  for (const [i, s] of swipes.entries()) {
    await swipe(s);
    await page.waitForTimeout(700);
    // (the last swipe wins, and the page goes at once)
    if (i === 0 && swipes.length > 1) check(!(await whereIs('Swipe Hand')), 'the first swipe takes the hand away');
  }
  // the tab goes at the frame the win is saved: pagehide is all it gets
  const won = await page.evaluate(() => new Promise((done) => {
    const end = performance.now() + 10000;
    const look = () => {
      const s = JSON.parse(Module.ccall('zubo_web_state', 'string', [], []));
      if (s.store['2isLocked'] === 1 || performance.now() > end) {
        done(s.store['2isLocked'] === 1 ? s.store.life : null);
        setTimeout(() => location.reload(), 0);
      } else {
        requestAnimationFrame(look);
      }
    };
    look();
  }));
  check(won !== null, 'the swipes win level 1 (level 2 opens)');
  await page.waitForFunction(() => window.zuboFirstFrameTime !== undefined && Module.zuboApp, null, { timeout: 30000 });
  await page.waitForTimeout(500);
  const after = await state();
  check(after.store['2isLocked'] === 1, 'reloaded at once after the win, offline: the next level is open');
  check(after.store.life === won, `and the hearts are as they were (${won} -> ${after.store.life})`);
  check(!after.awake, 'the screen may sleep again on the main menu');

  // the back gesture: one history entry of the game's own, pushed at a touch
  await tapped(200, 1650);
  await page.waitForTimeout(300);
  await page.goBack();
  const exitShown = await atRest('Exit No', 4000).then(() => true, () => false);
  check(exitShown, 'the back gesture is the back key: the main menu asks to leave');
  if (exitShown) await tap('Exit No');

  // the safe area of a phone with a notch and a home bar reaches the game
  await page.addStyleTag({ content: '#insets { padding: 44px 0px 34px 12px !important; }' });
  await page.evaluate(() => window.dispatchEvent(new Event('resize')));
  await page.waitForTimeout(200);
  const safe = (await state()).safe;
  check(JSON.stringify(safe) === '[12,44,0,34]', `the safe area reaches the game (${safe})`);
  check(errors.length === 0, `no page errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
  await context.setOffline(false);

  // frame time where creatures walk and a gun fires (chapter 3)
  figures.busyMs = {};
  for (const index of [48, 50]) {
    await page.evaluate((i) => Module.ccall('zubo_web_load', null, ['number'], [i]), index);
    await page.waitForFunction((i) => JSON.parse(Module.ccall('zubo_web_state', 'string', [], [])).scene === i, index, { timeout: 10000 });
    await page.waitForTimeout(300);
    await state();  // drops the turns of the load itself
    await page.waitForTimeout(2000);
    figures.busyMs[index] = (await state()).turnMs;
  }

  // --- an update: build B, one content file changed, replaces A on the server -------
  const keptLife = (await hideAndShow()).life;
  const contentB = join(work, 'content-b');
  cpSync(join(repo, 'content'), contentB, { recursive: true });
  appendFileSync(join(contentB, 'sounds.json'), '\n');
  const siteB = join(work, 'site-b');
  execFileSync('bash', [join(repo, 'scripts/web/make-site'), build, siteB, contentB], { stdio: ['ignore', 'ignore', 'inherit'] });
  root = siteB;
  served = 0;
  await start();
  const next = await waitFor((s) => s.updateReady, 'the update to be reported', 30000).catch(() => null);
  const s2 = await state();
  check(next !== null && s2.content === contentA, 'the next start still runs build A and reports the update');
  check((await textOf('Update Note En')) === 'A new version is ready', 'the main menu says "A new version is ready"');
  await page.screenshot({ path: join(shots, 'web_update_ready.png') });
  await start();
  const s3 = await state();
  check(s3.content === packageHash(siteB) && s3.content !== contentA && !s3.updateReady,
    `the start after runs build B (${s3.content})`);
  figures.update = served;
  check(served <= 1.1 * sentSize(siteB), `the update downloads the new build once: ${served} bytes served for a build of ${sentSize(siteB)}`);
  const cachesNow = await buildCaches();
  check(JSON.stringify(cachesNow) === JSON.stringify([`zubo-build-${buildOf(siteB)}`]), `and build A's cache is gone (${cachesNow})`);
  check(Number.isInteger(keptLife) && s3.store.life === keptLife, 'the saves outlast the update');
  check(errors.length === 0, `no page errors after the update${errors.length ? ': ' + errors.join(' | ') : ''}`);
  root = siteA;

  // a browser that keeps no IndexedDB (some private modes): the game starts
  // from defaults and says once why progress will not last
  const bare = await launch('no-storage');
  await bare.addInitScript(() => Object.defineProperty(window, 'indexedDB', { value: undefined }));
  const lines = [];
  const p2 = bare.pages()[0] || await bare.newPage();
  p2.on('console', (m) => lines.push(m.text()));
  await p2.goto(base);
  await p2.waitForFunction(() => window.zuboFirstFrameTime !== undefined, null, { timeout: 30000 });
  const bareScene = await p2.evaluate(() => JSON.parse(Module.ccall('zubo_web_state', 'string', [], [])).scene);
  check(bareScene === 0 && lines.some((l) => /^Saved data: the browser's storage cannot be used/.test(l)),
    'without IndexedDB the main menu still appears, with one error line about the saved data');
  await bare.close();

  // two tabs of the site: the second shows what the first saved, says in one
  // line that its own progress is not saved, and writes nothing over the
  // first's saves, even when it is hidden after the first saved again
  const tabs = await launch('two-tabs');
  const tabA = tabs.pages()[0] || await tabs.newPage();
  const tabB = await tabs.newPage();
  const stateOf = (p) => p.evaluate(() => JSON.parse(Module.ccall('zubo_web_state', 'string', [], [])));
  const shown = (p, hidden) => p.evaluate((hidden) => {
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const hide = async (p) => {
    await p.waitForTimeout(1100);  // a later second in the saved quit time
    await shown(p, false);
    await shown(p, true);
    await p.waitForFunction(() => !(Module.zuboSync && Module.zuboSync.pending), null, { timeout: 10000 });
  };
  // the saved files as IndexedDB holds them: name, length and a checksum
  const stored = (p) => p.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const out = {};
      const cursor = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) { open.result.close(); resolve(JSON.stringify(out)); return; }
        const bytes = c.value.contents;
        out[c.key] = bytes ? `${bytes.length}:${bytes.reduce((h, b) => (h * 31 + b) >>> 0, 7)}` : 'folder';
        c.continue();
      };
    };
  }));
  const opened = async (p) => {
    p.on('pageerror', (e) => errors.push(e.message));
    await p.goto(base);
    await p.waitForFunction(() => window.zuboFirstFrameTime !== undefined, null, { timeout: 30000 });
  };
  await opened(tabA);
  await hide(tabA);
  await shown(tabA, false);
  await opened(tabB);
  const [a, b] = [await stateOf(tabA), await stateOf(tabB)];
  await tabB.screenshot({ path: join(shots, 'web_second_tab.png') });
  check(a.saveNote === '' && b.saveNote === "Progress can't be saved: Zubo is open in another tab" &&
    Boolean(b.store.dateQuit) && b.store.dateQuit === a.store.dateQuit,
    `a second tab shows the first's saves and says its own progress is not saved (${JSON.stringify([a.saveNote, b.saveNote, a.store.dateQuit, b.store.dateQuit])})`);
  await hide(tabA);
  const savedByA = await stored(tabA);
  await hide(tabB);
  const afterB = await stored(tabA);
  check(savedByA === afterB && !/-shm/.test(afterB) && /zubo\.db"/.test(afterB),
    `hidden, the second tab writes nothing over what the first saved since (${savedByA} / ${afterB})`);
  await tabs.close();

  // figures: what a first start downloads (gzip where the server has it)
  const sent = (f) => statSync(join(siteA, existsSync(join(siteA, f + '.gz')) ? f + '.gz' : f)).size;
  const files = ['index.html', 'zubo.js', 'zubo.wasm', 'content.js', 'content.data', 'sw.js', 'manifest.webmanifest',
    'icon-192.png', 'icon-512.png', 'apple-touch-icon.png'];
  const raw = files.reduce((a, f) => a + statSync(join(siteA, f)).size, 0);
  const packed = files.reduce((a, f) => a + sent(f), 0);
  console.log(`figures: wasm ${statSync(join(siteA, 'zubo.wasm')).size} bytes (${sent('zubo.wasm')} gzip); the whole app ${raw} bytes (${packed} gzip)`);
  console.log(`figures: first start to the main menu ${figures.first.toFixed(0)} ms; offline start ${figures.offline[2].toFixed(0)} ms (median of 5, ${figures.offline[0].toFixed(0)}-${figures.offline[4].toFixed(0)}); a frame (events, engine, drawing) ${figures.menuTurnMs.toFixed(2)} ms on the main menu, ${figures.levelTurnMs.toFixed(2)} ms in level 1`);
  console.log(`figures: bytes served on a first visit ${figures.firstVisit} (the build ${sentSize(siteA)}); for the update ${figures.update}`);
  console.log(`figures: a frame with a walking creature (level 48) ${figures.busyMs[48].toFixed(2)} ms, with a gun firing (level 50) ${figures.busyMs[50].toFixed(2)} ms`);
  check(packed <= 1500000, `the compressed download is at most 1.5 MB (${packed} bytes)`);
  if (process.env.ZUBO_WEB_SHOTS_TO_DOCS) {
    for (const f of ['web_main_menu.png', 'web_level.png', 'web_update_ready.png']) copyFileSync(join(shots, f), join(repo, 'docs', f));
  }
} catch (e) {
  check(false, e.message);
} finally {
  await context.close().catch(() => {});
  server.close();
  rmSync(work, { recursive: true, force: true });
  clearTimeout(watchdog);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
