#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the web build on 127.0.0.1 with the headers the page needs: cross-origin isolation (COOP/COEP,
// for the game's threads), the right types, the files scripts/web.sh precompressed (Brotli, gzip) with
// their Content-Encoding, content-hashed files as immutable and the rest revalidated by their ETag.
// Usage: node scripts/web-serve.mjs DIR [PORT]
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";

const root = resolve(process.argv[2] || "build-web/site");
const port = Number(process.argv[3] || 8731);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png",
  ".pack": "application/octet-stream",
};
// Worth compressing on the fly when no precompressed copy is there (Ogg clips and PNGs are not).
const compressible = new Set([".html", ".js", ".mjs", ".json", ".webmanifest", ".svg", ".wasm", ".data"]);
// A name with a content hash (index.0123456789ab.wasm) never changes what it holds.
const hashed = /\.[0-9a-f]{12}\.[a-z0-9]+$/;

// path -> {mtime, size, etag, variants: {br|gzip|identity: Buffer}}; read once per change of the file.
const files = new Map();

async function variant(file, info, encoding) {
  let hit = files.get(file);
  if (!hit || hit.mtime !== info.mtimeMs || hit.size !== info.size) {
    const body = await readFile(file);
    hit = { mtime: info.mtimeMs, size: info.size, variants: { identity: body },
      etag: `"${createHash("sha256").update(body).digest("hex").slice(0, 20)}` };
    files.set(file, hit);
  }
  if (!hit.variants[encoding]) {
    const suffix = encoding === "br" ? ".br" : ".gz";
    const packed = await readFile(file + suffix).catch(() => null);
    if (packed) hit.variants[encoding] = packed;
    else if (encoding === "gzip" && compressible.has(extname(file))) hit.variants.gzip = gzipSync(hit.variants.identity, { level: 6 });
    else hit.variants[encoding] = null;  // none: the plain file goes
  }
  return { etag: hit.etag, body: hit.variants[encoding] };
}

function accepts(req, name) {
  return new RegExp(`(^|[\\s,])${name}(\\s*;\\s*q=(?!0(\\.0*)?\\b)[0-9.]+)?\\s*(,|$)`).test(req.headers["accept-encoding"] || "");
}

async function answer(req, res) {
  const base = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
    "Cross-Origin-Resource-Policy": "same-origin",
    "X-Content-Type-Options": "nosniff",
  };
  if (req.method !== "GET" && req.method !== "HEAD") {
    res.writeHead(405, { ...base, Allow: "GET, HEAD" }).end();
    return;
  }
  let path;
  try {
    path = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
  } catch {
    res.writeHead(400, base).end();
    return;
  }
  if (path.endsWith("/")) path += "index.html";
  const file = normalize(join(root, path));
  if (file !== root && !file.startsWith(root + sep)) {
    res.writeHead(403, base).end();
    return;
  }
  let info;
  try {
    info = await stat(file);
    if (!info.isFile()) throw new Error("not a file");
  } catch {
    res.writeHead(404, { ...base, "Cache-Control": "no-cache" }).end("not found");
    return;
  }
  const headers = {
    ...base,
    "Content-Type": types[extname(file)] || "application/octet-stream",
    Vary: "Accept-Encoding",
    // The hashed files are kept for good; the page and the service worker are asked about every time.
    "Cache-Control": hashed.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
  };
  let encoding = "identity";
  let found = null;
  for (const [name, token] of [["br", "br"], ["gzip", "gzip"]]) {
    if (!accepts(req, token)) continue;
    found = await variant(file, info, name);
    if (found.body) {
      encoding = name;
      break;
    }
  }
  if (!found || !found.body) found = await variant(file, info, "identity");
  const etag = `${found.etag}-${encoding}"`;
  headers.ETag = etag;
  if (encoding !== "identity") headers["Content-Encoding"] = encoding;
  const asked = req.headers["if-none-match"];
  if (asked && asked.split(/\s*,\s*/).some((t) => t === etag || t === "*" || t === `W/${etag}`)) {
    res.writeHead(304, headers).end();
    return;
  }
  headers["Content-Length"] = found.body.length;
  res.writeHead(200, headers);
  res.end(req.method === "HEAD" ? undefined : found.body);
}

createServer((req, res) => answer(req, res).catch((e) => res.writeHead(500).end(String(e))))
  .listen(port, "127.0.0.1", () => console.log(`web: serving ${root} on http://127.0.0.1:${port}/`));
