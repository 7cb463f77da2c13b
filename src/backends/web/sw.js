// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps this build's own files for offline play, each fetched once: the page tells which files it has
// already fetched and they are copied from the browser's cache (their names carry their content's hash,
// so the copy is never stale); a file fetched later, such as another language's voices, is kept as it
// passes. The page itself and the privacy page are asked of the network first and kept for when there
// is none. Only
// same-origin GET requests for the files listed below are touched; scripts/web-publish.py fills in the
// list and the version.
const VERSION = "@KINNOLI_VERSION@";
const FILES = [@KINNOLI_FILES@];
const CACHE = "kinnoli-" + VERSION;
const scope = new URL(self.registration.scope);
const page = new URL("./", scope).href;
const listed = new Set(FILES.map((f) => new URL(f, scope).href));
// A name with its content's hash never changes what it holds; the others (the privacy page) may.
const hashed = (url) => /\.[0-9a-f]{12}\.[a-z0-9]+$/.test(new URL(url).pathname);

self.addEventListener("install", () => self.skipWaiting());

// A new build keeps the old copies of the files it shares with the last one (same hash, same bytes).
self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const key of await caches.keys()) {
      if (!key.startsWith("kinnoli-") || key === CACHE) continue;
      const old = await caches.open(key);
      for (const request of await old.keys()) {
        if (!listed.has(request.url) || !hashed(request.url) || (await cache.match(request.url))) continue;
        const hit = await old.match(request);
        if (hit) await cache.put(request.url, hit);
      }
      await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

function keepable(response) {
  return response && response.ok && response.status === 200 && response.type === "basic";
}

async function keep(urls) {
  const cache = await caches.open(CACHE);
  for (const url of urls) {
    const key = url === page || new URL(url).pathname.endsWith("/index.html") ? page : url;
    if (key !== page && !listed.has(key)) continue;
    if (await cache.match(key)) continue;
    try {
      // The browser's cache has it already: no byte goes over the network again.
      const response = await fetch(url, { cache: "force-cache", credentials: "same-origin" });
      if (keepable(response)) await cache.put(key, response);
    } catch (e) {
      // offline now: kept when next fetched
    }
  }
}

self.addEventListener("message", (event) => {
  if (event.data && Array.isArray(event.data.keep)) event.waitUntil(keep(event.data.keep));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin) return;
  url.search = "";  // ?seed= and ?trace change the run, not the file
  url.hash = "";
  const isPage = url.href === page || url.href === page + "index.html";
  if ((isPage && request.mode === "navigate") || (listed.has(url.href) && !hashed(url.href))) {
    const key = isPage ? page : url.href;
    event.respondWith((async () => {
      const cache = await caches.open(CACHE);
      try {
        const response = await fetch(request);
        if (keepable(response)) await cache.put(key, response.clone());
        return response;
      } catch (e) {
        const hit = await cache.match(key);
        if (hit) return hit;
        throw e;
      }
    })());
    return;
  }
  if (!listed.has(url.href)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(url.href);
    if (hit) return hit;
    const response = await fetch(request);
    if (keepable(response)) await cache.put(url.href, response.clone());
    return response;
  })());
});
