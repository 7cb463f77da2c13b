#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Serves the web build on 127.0.0.1 with the headers the page needs: cross-origin isolation (COOP/COEP,
// for the game's threads), the right types, and gzip for clients that take it.
// Usage: node scripts/web-serve.mjs DIR [PORT]
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";

const root = resolve(process.argv[2] || "build-web");
const port = Number(process.argv[3] || 8731);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png",
};
const packed = new Map();  // path -> {mtime, body}: each file is compressed once per change

async function answer(req, res) {
  const base = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
    "Cross-Origin-Resource-Policy": "same-origin",
    "Cache-Control": "no-cache",
    "X-Content-Type-Options": "nosniff",
  };
  if (req.method !== "GET" && req.method !== "HEAD") {
    res.writeHead(405, base).end();
    return;
  }
  let path = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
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
    res.writeHead(404, base).end("not found");
    return;
  }
  const headers = { ...base, "Content-Type": types[extname(file)] || "application/octet-stream", Vary: "Accept-Encoding" };
  let body = await readFile(file);
  if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
    let hit = packed.get(file);
    if (!hit || hit.mtime !== info.mtimeMs) packed.set(file, (hit = { mtime: info.mtimeMs, body: gzipSync(body, { level: 6 }) }));
    body = hit.body;
    headers["Content-Encoding"] = "gzip";
  }
  headers["Content-Length"] = body.length;
  res.writeHead(200, headers);
  res.end(req.method === "HEAD" ? undefined : body);
}

createServer((req, res) => answer(req, res).catch((e) => res.writeHead(500).end(String(e))))
  .listen(port, "127.0.0.1", () => console.log(`web: serving ${root} on http://127.0.0.1:${port}/`));
