// Keeps the game for play without a network. The page puts the big files it has just
// loaded into this build's cache itself (they are not fetched twice); the worker keeps the
// page's own small files, answers from the cache first, and drops older builds' caches.
'use strict';
const CACHE = 'pitfolk-@PITFOLK_VERSION@';
const SHELL = @PITFOLK_SHELL@;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('pitfolk-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    // The page from the network when there is one (a new build), else the kept one.
    event.respondWith(fetch(request).then((response) => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(CACHE).then((cache) => cache.put('pitfolk.html', copy));
      }
      return response;
    }).catch(() => caches.open(CACHE).then((cache) => cache.match('pitfolk.html'))));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request).then((kept) => {
    if (kept) return kept;
    return fetch(request).then((response) => {
      // Only this build's versioned files and the page's own are kept.
      const url = new URL(request.url);
      if (response.ok && (url.searchParams.get('v') === '@PITFOLK_VERSION@' ||
                          SHELL.includes(url.pathname.split('/').pop()))) {
        cache.put(request, response.clone());
      }
      return response;
    });
  })));
});
