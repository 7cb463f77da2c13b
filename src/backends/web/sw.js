// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps this build's own files for offline play. Only same-origin GET requests for the files listed below
// are answered from the cache; everything else goes to the network untouched. scripts/web.sh fills in the
// list and the version (a hash of the files), so a new build replaces the old copy.
const VERSION = "@KINNOLI_VERSION@";
const FILES = [@KINNOLI_FILES@];
const CACHE = "kinnoli-" + VERSION;
const scope = new URL(self.registration.scope);
const listed = new Set(FILES.map((f) => new URL(f, scope).href));

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("kinnoli-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin) return;
  url.search = "";  // ?seed= and ?trace change the run, not the file
  url.hash = "";
  if (!listed.has(url.href)) return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(url.href).then((hit) => hit || fetch(request))));
});
