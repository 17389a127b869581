// Zubo's service worker: keeps whole builds of the game for offline starts
// and changes builds only between starts.
//
// Each build lives in a cache of its own ("zubo-build-" and the build's name
// from build.json), filled with every file build.json lists, each checked
// against its hash, so a half-copied server never gets in; the build's
// build.json goes in last and marks it whole. A start (a navigation) runs the
// current build, and every file that start asks for comes from that build.
// The page asks for a check once it has started: a newer build on the server
// is downloaded beside the running one and waits; the next start switches to
// it and the older build's cache goes.
'use strict';

const PAGE = './';
const BUILDS = 'zubo-build-';
const STATE = 'zubo-state';
const scope = new URL(self.registration.scope);
const pinned = new Map();  // client id -> the build its start runs

async function readState() {
  const saved = await (await caches.open(STATE)).match('state');
  return saved ? saved.json() : { current: null, next: null };
}

async function writeState(state) {
  await (await caches.open(STATE)).put('state', new Response(JSON.stringify(state), { headers: { 'Content-Type': 'application/json' } }));
}

async function whole(build) {
  return Boolean(build) && Boolean(await caches.match('build.json', { cacheName: BUILDS + build }));
}

async function serverBuild() {
  const response = await fetch('build.json', { cache: 'no-store' });
  if (!response.ok) throw new Error(`build.json: ${response.status}`);
  return response.json();
}

// One file of a build, exactly as build.json has it. A first visit's page
// has just fetched most of them: the browser's own cache holds them, and a
// copy there whose hash is the build's is that file, so it is not downloaded
// again. Anything else is asked of the server, revalidating what the
// browser holds (a file the update left alone comes back as "not modified").
async function fetchFile(path, integrity) {
  try {
    const kept = await fetch(new Request(path, { cache: 'force-cache', integrity }));
    if (kept.ok) return kept;
  } catch (e) {
    // another build's copy, or none: ask the server
  }
  const response = await fetch(new Request(path, { cache: 'no-cache', integrity }));
  if (!response.ok) throw new Error(`${path}: ${response.status}`);
  return response;
}

async function download(manifest) {
  if (await whole(manifest.build)) return;
  const name = BUILDS + manifest.build;
  const cache = await caches.open(name);
  try {
    await Promise.all(manifest.files.map(async ([path, integrity]) => {
      await cache.put(path, await fetchFile(path, integrity));
    }));
    await cache.put('build.json', new Response(JSON.stringify(manifest), { headers: { 'Content-Type': 'application/json' } }));
  } catch (e) {
    await caches.delete(name);
    throw e;
  }
}

async function dropOtherBuilds(state) {
  for (const name of await caches.keys())
    if (name.startsWith(BUILDS) && name !== BUILDS + state.current && name !== BUILDS + state.next) await caches.delete(name);
}

// True when a build other than the running one waits for the next start.
let checking = null;
function check() {
  checking = checking || (async () => {
    const state = await readState();
    const manifest = await serverBuild();
    if (manifest.build === state.current) return false;
    if (manifest.build !== state.next || !(await whole(state.next))) {
      await download(manifest);
      state.next = manifest.build;
      await writeState(state);
      await dropOtherBuilds(state);
    }
    return true;
  })().finally(() => { checking = null; });
  return checking;
}

// The build a new start runs: the waiting one, if whole, becomes current.
async function startingBuild() {
  const state = await readState();
  if (state.next && state.next !== state.current && (await whole(state.next))) {
    state.current = state.next;
    state.next = null;
    await writeState(state);
    await dropOtherBuilds(state);
  }
  for (const id of pinned.keys()) if (!(await self.clients.get(id))) pinned.delete(id);
  return state.current;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const state = await readState();
    if (!(await whole(state.current))) {
      const manifest = await serverBuild();
      await download(manifest);
      await writeState({ current: manifest.build, next: null });
    }
    // a newer copy of this worker runs the same caches: it may take over at once
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(readState().then(dropOtherBuilds));
});

self.addEventListener('message', (event) => {
  if (event.data !== 'check' || !event.ports[0]) return;
  const port = event.ports[0];
  event.waitUntil(check().then((ready) => port.postMessage({ updateReady: ready }),
    (e) => port.postMessage({ updateReady: false, error: String(e) })));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let path = url.pathname.slice(scope.pathname.length);
  if (path === '' || path === 'index.html') path = PAGE;
  if (path === 'build.json' || path === 'sw.js') return;
  event.respondWith((async () => {
    let build;
    if (request.mode === 'navigate') {
      build = await startingBuild();
      if (event.resultingClientId) pinned.set(event.resultingClientId, build);
    } else {
      build = pinned.get(event.clientId) || (await readState()).current;
    }
    const hit = build && (await caches.match(path, { cacheName: BUILDS + build }));
    return hit || fetch(request);
  })());
});
