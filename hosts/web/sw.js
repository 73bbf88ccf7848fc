// The site's service worker: at the first visit it keeps every file of the
// site in a cache named by the build's content, and serves them from there,
// so that the game plays without a network after one visit. A new build
// brings a new worker (its cache name differs); it takes over once no page
// of the old build is open, and then drops the old build's cache, so that a
// page never mixes the files of two builds.
// hosts/web/worker.py fills in CACHE and FILES for each build.
'use strict';

const CACHE = 'psohonba-@BUILD@';
const FILES = ['./', @FILES@];

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n.startsWith('psohonba-') && n !== CACHE).map((n) => caches.delete(n)))));
});

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  // The page's address with a query (the tests' virtual clock) is still the page.
  e.respondWith(caches.open(CACHE).then((c) => c.match(e.request, { ignoreSearch: true })).then(
    (hit) => hit || fetch(e.request)));
});
