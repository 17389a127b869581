// Zubo's service worker: keeps every file of one build in a cache named after
// the build and starts the page from it, offline too. A new build installs
// beside the running one (its files checked against the hashes below, so a
// half-copied server never gets in) and waits; the page lets it take over
// once its own start has every file, and then the old build's cache goes.
'use strict';

// scripts/web/make-site writes the build's name and files here.
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'zubo-' + BUILD;
const PAGE = './';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      await Promise.all(FILES.map(async ([path, integrity]) => {
        const response = await fetch(new Request(path, { cache: 'no-cache', integrity }));
        if (!response.ok) throw new Error(`${path}: ${response.status}`);
        await cache.put(path, response);
      }));
    } catch (e) {
      // a build is kept whole or not at all
      await caches.delete(CACHE);
      throw e;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('zubo-') && name !== CACHE) await caches.delete(name);
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

const ours = new Set(FILES.map(([path]) => path));
const scope = new URL(self.registration.scope);

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let path = url.pathname.slice(scope.pathname.length);
  if (path === '' || path === 'index.html') path = PAGE;
  if (!ours.has(path)) return;
  event.respondWith((async () => (await (await caches.open(CACHE)).match(path)) || fetch(request))());
});
