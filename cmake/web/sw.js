// The page's service worker: it keeps one version of the game's files for offline play.
// cmake/web/make-worker writes the version and the files below (a hash of each file)
// into the built copy, so a new build is a new worker. A new worker waits until no tab
// runs the old version: a new version is taken on the next visit, never mid-game.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = "grabdash-" + VERSION;
// Small files are kept at once; the large ones as the first visit downloads them, so
// that visit downloads nothing twice. An update (an older version is kept) fetches all.
const SMALL = 256 * 1024;

const scope = new URL(self.registration.scope);
const name = (url) => {
  const u = new URL(url);
  if (u.origin !== scope.origin || !u.pathname.startsWith(scope.pathname)) return null;
  const file = u.pathname.slice(scope.pathname.length);
  return file === "" ? "grabdash.html" : file;
};

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const older = (await caches.keys()).some((k) => k.startsWith("grabdash-") && k !== CACHE);
    const cache = await caches.open(CACHE);
    const wanted = Object.keys(FILES).filter((f) => older || FILES[f].size <= SMALL);
    await cache.addAll(wanted.map((f) => new Request(f, { cache: "no-cache" })));
    // The first version takes the page it was started from, which then downloads the rest.
    if (!older) await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const k of await caches.keys()) if (k.startsWith("grabdash-") && k !== CACHE) await caches.delete(k);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const file = event.request.method === "GET" ? name(event.request.url) : null;
  if (!file || !(file in FILES)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(file);
    if (kept) return kept;
    const response = await fetch(event.request);
    if (response.ok) await cache.put(file, response.clone());
    return response;
  })());
});

// The page asks whether every file of this version is kept.
self.addEventListener("message", (event) => {
  if (event.data !== "offline?" || !event.ports[0]) return;
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const kept = await Promise.all(Object.keys(FILES).map((f) => cache.match(f)));
    event.ports[0].postMessage(kept.every(Boolean));
  })());
});
