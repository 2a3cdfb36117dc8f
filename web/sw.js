// The service worker: keeps the whole build so the game starts with no network after the first visit.
// scripts/web writes the build's stamp below, so a new build replaces the old copy.
'use strict';

const CACHE = 'doubleroll-@BUILD_STAMP@';
const FILES = [
  './',
  'index.html',
  'manifest.webmanifest',
  'doubleroll.js',
  'doubleroll.wasm',
  'doubleroll.data',
  'icons/icon-192.png',
  'icons/icon-512.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((key) => key.startsWith('doubleroll-') && key !== CACHE)
        .map((key) => caches.delete(key))))
      .then(() => self.clients.claim()));
});

// The kept copy first (the page's address with any query, "?trace" too, is the page); the network
// only for what the copy lacks.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
