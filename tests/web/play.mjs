#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the web build in headless Chromium with touch, as a child on a tablet would, and measures it as
// a parent on a slow link would meet it:
// - a first visit on a fresh profile over a 10 Mbit/s, 40 ms link: the bytes on the wire (counted by a
//   proxy in front of the server) before the first frame and in all, the time to the first frame, the
//   loading picture at 3 s and 8 s, then the bytes of a reload with the cache warm;
// - the menu drawn (checked by pixels), the duck boat played by dragging each animal onto its place to
//   the egg, the album kept for good once it holds a sticker, the sticker there after a reload and after
//   the browser is started again on the same profile;
// - a phone held upright shows the picture asking to turn it, and plays once turned; a tablet held
//   upright letterboxes the game; a start with no network from the service worker's copy;
// - a host without cross-origin isolation shows its message.
// Any console warning or error, from the game or the browser, fails it.
// Usage: node tests/web/play.mjs [BUILD_DIR]   (default build-web; serves BUILD_DIR/site; shots in BUILD_DIR/shots)
//   KINNOLI_WEB_MEASURE_ONLY=1 stops after the first visit and the warm reload (for measuring a build).
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { createServer as createHttpServer } from "node:http";
import { createServer as createTcpServer, connect } from "node:net";
import { tmpdir } from "node:os";
import { dirname, extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const dir = resolve(process.argv[2] || join(root, "build-web"));
const site = join(dir, "site");
const port = Number(process.env.KINNOLI_WEB_PORT || 8731);
const shots = join(dir, "shots");
const base = `http://127.0.0.1:${port}/`;
mkdirSync(shots, { recursive: true });

// The goals of a first visit on the slow link, and of a reload.
const LINK = { latency: 40, bytesPerSecond: 10e6 / 8 };
const GOALS = { bytesBeforeFirstFrame: 6e6, firstFrameMs: 5000, visitOverFirstFrame: 1.1, warmReloadBytes: 50e3 };

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
  return ok;
}

// --- the server, and a proxy in front of it that counts what goes to the browser ----------------------
// KINNOLI_WEB_SERVER names another server script, to measure another build the same way.
const serverScript = process.env.KINNOLI_WEB_SERVER || join(root, "scripts/web-serve.mjs");
const server = spawn(process.execPath, [serverScript, site, String(port + 1)], {
  stdio: ["ignore", "pipe", "inherit"],
});
process.on("exit", () => server.kill());
await new Promise((ok, fail) => {
  server.stdout.on("data", (d) => String(d).includes("serving") && ok());
  server.on("exit", (code) => fail(new Error(`the server ended (${code})`)));
});
const wire = { bytes: 0, requests: 0 };
const proxy = createTcpServer((client) => {
  const upstream = connect(port + 1, "127.0.0.1");
  upstream.on("data", (d) => { wire.bytes += d.length; });
  client.on("data", (d) => { if (/^[A-Z]+ \//.test(d.toString("latin1", 0, 8))) wire.requests++; });
  client.pipe(upstream).on("error", () => client.destroy());
  upstream.pipe(client).on("error", () => upstream.destroy());
  client.on("error", () => upstream.destroy());
});
await new Promise((ok) => proxy.listen(port, "127.0.0.1", ok));

// A host that serves the same files without cross-origin isolation.
const plainPort = port + 2;
const plain = createHttpServer((req, res) => {
  let path = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
  if (path.endsWith("/")) path += "index.html";
  const file = normalize(join(site, path));
  if (!file.startsWith(site + sep)) return res.writeHead(403).end();
  try {
    if (!statSync(file).isFile()) throw new Error("not a file");
    const types = { ".html": "text/html", ".js": "text/javascript", ".svg": "image/svg+xml", ".json": "application/json" };
    res.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream" }).end(readFileSync(file));
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((ok) => plain.listen(plainPort, "127.0.0.1", ok));

// --- browsers and pages -------------------------------------------------------------------------------
const profiles = [];
async function launch(profile) {
  const args = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", args, headless: true });
}
function newProfile() {
  const profile = mkdtempSync(join(tmpdir(), "kinnoli-web-"));
  profiles.push(profile);
  return profile;
}

// Every console line of every page, in order; warnings and errors are kept whatever page they come from.
const lines = [];
const complaints = [];
// What the headless browser itself says of its software drawing: with no GPU, its compositor reads the
// page's WebGL canvas back each frame. Nothing a page can change; told apart, never counted.
const HEADLESS_NOTICES = [/^\[\.WebGL-0x[0-9a-f]+\]GL Driver Message \(OpenGL, Performance, GL_CLOSE_PATH_NV, High\): GPU stall due to ReadPixels/];
const ignored = [];
async function openPage(browser, width, height, isMobile = width < height) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, hasTouch: true, isMobile });
  page.on("console", (m) => {
    const text = m.text();
    lines.push(text);
    if (process.env.KINNOLI_WEB_VERBOSE) console.log(`  | ${m.type()}: ${text}`);
    if (!["warn", "warning", "error", "assert"].includes(m.type())) return;
    if (HEADLESS_NOTICES.some((n) => n.test(text))) ignored.push(text);
    else complaints.push(`${m.type()}: ${text}`);
  });
  page.on("pageerror", (e) => complaints.push(`page error: ${e.message}`));
  page.cdp = await page.createCDPSession();
  // The browser's own notices (a deprecated interface, a blocked request) come as issues, not lines.
  await page.cdp.send("Audits.enable");
  page.cdp.on("Audits.issueAdded", (e) => complaints.push(`issue: ${e.issue.code} ${JSON.stringify(e.issue.details).slice(0, 300)}`));
  return page;
}

/// Waits until some console line from index `from` on matches `pattern`; returns its match.
async function waitForLine(pattern, what, from = 0, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    for (let i = from; i < lines.length; i++) {
      const m = pattern.exec(lines[i]);
      if (m) return { match: m, index: i };
    }
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// --- what the game offers, and touching it ------------------------------------------------------------
const hints = (page) => page.evaluate(() => JSON.parse(Module.ccall("kinnoli_hints", "string", [], [])));
const frames = (page, n) => page.evaluate((k) => new Promise((done) => {
  const step = () => (k-- <= 0 ? done() : requestAnimationFrame(step));
  step();
}), n);

async function waitForHints(page, test, what, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const found = test(await hints(page));
    if (found) return found;
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await frames(page, 2);
  }
}

const touch = (page, type, points) =>
  page.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y]) => ({ x, y, id: 1 })) });

async function tap(page, [x, y]) {
  await touch(page, "touchStart", [[x, y]]);
  await frames(page, 2);
  await touch(page, "touchEnd", []);
  await frames(page, 2);
}

/// A finger down on `from`, along to `to` over a few frames, and up there once the game has seen it arrive.
async function drag(page, from, to, steps = 10) {
  await touch(page, "touchStart", [from]);
  await frames(page, 2);
  for (let i = 1; i <= steps; i++) {
    const f = i / steps;
    await touch(page, "touchMove", [[from[0] + (to[0] - from[0]) * f, from[1] + (to[1] - from[1]) * f]]);
    await frames(page, 1);
  }
  await frames(page, 2);
  await touch(page, "touchEnd", []);
  await frames(page, 2);
}

// --- pixels -------------------------------------------------------------------------------------------
// Decodes a screenshot in a blank page and measures it: the mean brightness of the top rows (the
// letterbox bar), the distinct colours (16 levels a channel) inside the drawn area, and the share of
// the loading picture's cream over the whole.
let pixelPage = null;
async function measure(png, width, height) {
  const game = Math.min(width / 1280, height / 720);
  const top = Math.floor((height - 720 * game) / 2);
  return pixelPage.evaluate(async (b64, w, h, barRows) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = new OffscreenCanvas(w, h);
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const data = g.getImageData(0, 0, w, h).data;
    let bar = 0, n = 0, cream = 0, all = 0;
    for (let y = 0; y < Math.max(1, barRows - 2); y++)
      for (let x = 0; x < w; x += 3, n++) bar += data[(y * w + x) * 4] + data[(y * w + x) * 4 + 1] + data[(y * w + x) * 4 + 2];
    for (let i = 0; i < data.length; i += 4 * 7, all++)
      if (Math.abs(data[i] - 255) < 6 && Math.abs(data[i + 1] - 247) < 6 && Math.abs(data[i + 2] - 230) < 6) cream++;
    const colours = new Set();
    for (let y = barRows + 2; y < h - barRows - 2; y += 2)
      for (let x = 0; x < w; x += 2) {
        const i = (y * w + x) * 4;
        colours.add((data[i] >> 4) << 8 | (data[i + 1] >> 4) << 4 | data[i + 2] >> 4);
      }
    return { bar: barRows > 2 ? bar / n / 3 : 0, colours: colours.size, cream: cream / all };
  }, png.toString("base64"), width, height, top);
}

async function shot(page, name, width, height) {
  const png = await page.screenshot({ path: join(shots, name), type: "png" });
  return measure(png, width, height);
}

async function shootGame(page, name, width, height) {
  const m = await shot(page, name, width, height);
  check(m.bar < 8 && m.colours > 60, `${name}: letterbox bar dark (mean ${m.bar.toFixed(1)}), drawn area has ` +
    `${m.colours} colours`);
}

// --- the game -----------------------------------------------------------------------------------------
async function startAt(page, url, seconds = 60) {
  const from = lines.length;
  await page.goto(url, { waitUntil: "domcontentloaded" });
  const first = await waitForLine(/kinnoli: first frame after (\d+) ms/, "the first frame", from, seconds);
  await waitForLine(/"kind":"scene","index":1,"name":"MainMenu"/, "the menu", from);
  return Number(first.match[1]);
}

/// A piece ready to take: it and its place stand still (it may still glide, sail or grow into view).
async function stillPiece(page, now) {
  const pieces = now.filter((h) => h.kind === "drag" && h.scale >= 0.5);
  if (!pieces.length) return null;
  await frames(page, 6);
  const later = await hints(page);
  return pieces.find((p) => later.some((q) => q.name === p.name && q.kind === "drag" &&
    Math.hypot(q.at[0] - p.at[0], q.at[1] - p.at[1]) < 0.5 && Math.hypot(q.to[0] - p.to[0], q.to[1] - p.to[1]) < 0.5));
}

async function openDuckBoat(page) {
  const from = lines.length;
  const entry = await waitForHints(page, (h) => h.find((x) => x.kind === "menu" && x.entry === "PlayDuckBoat"),
    "the duck boat's tile");
  await tap(page, entry.at);
  await waitForLine(/"kind":"event","name":"PlayDuckBoat"/, "the PlayDuckBoat event", from);
  await waitForLine(/"kind":"scene","index":\d+,"name":"DuckBoat/, "a duck-boat scene", from);
}

/// Drags every animal of the duck boat onto its place and taps the egg; returns the sticker's number.
async function playDuckBoat(page, shotName, width, height) {
  await openDuckBoat(page);
  let drops = 0, shotTaken = false;
  const end = Date.now() + 180 * 1000;
  for (;;) {
    if (Date.now() > end) throw new Error(`the duck boat did not reach its egg (${drops} drops)`);
    const now = await hints(page);
    const egg = now.find((h) => h.kind === "tap" && h.finale);
    if (egg) {
      const before = lines.length;
      await tap(page, egg.at);
      const sticker = await waitForLine(/"kind":"pref","key":"UnlockedStickers","value":"([0-9,]+)"/,
        "the sticker", before, 20);
      check(drops >= 12, `duck boat played by touch: ${drops} animals dropped on their places, egg tapped`);
      return { sticker: sticker.match[1].split(",").pop(), index: sticker.index };
    }
    const still = await stillPiece(page, now);
    if (!still) continue;
    if (!shotTaken) {
      await shootGame(page, shotName, width, height);
      shotTaken = true;
    }
    const before = lines.length;
    await drag(page, still.at, still.to);
    const placed = await waitForHints(page, (h) => !h.some((x) => x.kind === "drag" && x.name === still.name) || null,
      `${still.name} placed`, 10).catch(() => false);
    if (placed) {
      drops++;
      if (drops === 1) {
        const pop = lines.slice(before).find((l) => /"kind":"sound".*"clip":"sfx\/pop"/.test(l));
        check(Boolean(pop), `the first drop of ${still.name} on ${still.target} sounds: ${pop || "no pop"}`);
      }
    }
  }
}

/// Opens the album and turns its pages to the sticker's slot; true when it is there.
async function albumHas(page, sticker, shotName) {
  const album = await waitForHints(page, (h) => h.find((x) => x.entry === "CardCollection"), "the album tile");
  const from = lines.length;
  await tap(page, album.at);
  await waitForLine(/"kind":"scene","index":-?\d+,"name":"Card Galeri"/, "the album", from);
  const slot = new RegExp(`^Slot ${sticker}$`);
  let found = null, seen = [];
  for (let turn = 0; turn < 8 && !found; turn++) {
    const now = await waitForHints(page, (h) => (h.some((x) => x.kind === "tap") ? h : null), "the album's page");
    seen = now.filter((h) => h.kind === "tap").map((h) => h.name);
    found = now.find((h) => h.kind === "tap" && slot.test(h.name));
    const next = now.find((h) => h.kind === "tap" && h.name === "Next Page");
    if (!found && next) {
      await tap(page, next.at);
      await frames(page, 20);
    }
  }
  if (found && shotName) {
    await frames(page, 30);
    await shootGame(page, shotName, 1180, 820);
  }
  return { found: Boolean(found), seen };
}

const shownAt = (page, id) => page.evaluate((i) => {
  const e = document.getElementById(i);
  return Boolean(e) && !e.hidden && getComputedStyle(e).display !== "none" && getComputedStyle(e).opacity !== "0";
}, id);

let browser = null;
try {
  // --- a first visit on a fresh profile over the slow link, then a reload with the cache warm -----------
  const profile = newProfile();
  browser = await launch(profile);
  pixelPage = await browser.newPage();
  const tablet = await openPage(browser, 1180, 820);
  await tablet.cdp.send("Network.enable");
  await tablet.cdp.send("Network.emulateNetworkConditions", { offline: false, latency: LINK.latency,
    downloadThroughput: LINK.bytesPerSecond, uploadThroughput: LINK.bytesPerSecond });
  let atFirstFrame = null;
  const watchFirstFrame = (from) => waitForLine(/kinnoli: first frame after (\d+) ms/, "the first frame", from, 90)
    .then((m) => { atFirstFrame = wire.bytes; return m; });
  wire.bytes = 0;
  wire.requests = 0;
  const started = Date.now();
  const firstFrameLine = watchFirstFrame(lines.length);
  await tablet.goto(`${base}?trace&seed=1`, { waitUntil: "domcontentloaded" });
  const loadingShots = [];
  for (const seconds of [3, 8]) {
    await pause(Math.max(0, started + seconds * 1000 - Date.now()));
    const name = `loading-${seconds}s-1180x820.png`;
    const m = await shot(tablet, name, 1180, 820);
    const still = await shownAt(tablet, "loading");
    const bar = await tablet.evaluate(() => document.getElementById("fill").style.width);
    loadingShots.push({ seconds, still, bar, cream: m.cream });
    console.log(`web: at ${seconds} s: ${still ? `the loading picture (bar ${bar}, ${(100 * m.cream).toFixed(0)} % cream)` : "the game"} in ${name}`);
  }
  const firstFrameMs = Number((await firstFrameLine).match[1]);
  await waitForLine(/"kind":"scene","index":1,"name":"MainMenu"/, "the menu", 0, 60);
  const early = loadingShots.find((s) => s.seconds === 3);
  check(firstFrameMs <= 3000 || (early.still && early.cream > 0.5 && early.bar !== "0%"),
    `at 3 s the loading picture is up with its bar moving (bar ${early.bar}) until the first frame`);
  // The service worker keeps the page's files from the browser's cache once the game runs.
  const kept = await tablet.evaluate(async () => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 100; i++) {
      const keys = await caches.keys();
      const cache = keys.length && (await caches.open(keys[0]));
      const n = cache ? (await cache.keys()).length : 0;
      if (n >= 7) return n;
      await new Promise((r) => setTimeout(r, 100));
    }
    return -1;
  });
  await pause(1500);
  const firstVisit = wire.bytes;
  const firstRequests = wire.requests;
  // The first start asks for the language. Spanish: its voices come in their own pack, fetched now (the
  // service worker keeps it as it passes); the language's load waits for it.
  await tablet.cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await waitForHints(tablet, (h) => h.find((x) => x.name === "LocaleDone"), "the language panel");
  // Spanish: its voices come in their own pack, fetched now; the language's load waits for it.
  const spanish = (await hints(tablet)).find((x) => x.name === "Locale es-419");
  const asked = lines.length;
  await tap(tablet, spanish.at);
  await waitForLine(/"text":"voice\/es-419\/animal_duck"/, "the Spanish voices", asked, 30);
  check(!lines.slice(asked).some((l) => /missing or unreadable/.test(l)), "the Spanish voice pack arrived before its load ended");
  await waitForHints(tablet, (h) => !h.some((x) => x.name === "LocaleDone") || null, "the panel closed");
  const chosen = await waitForLine(/"kind":"pref","key":"LocaleIDKey"/, "the language stored", asked, 20);
  await waitForLine(/kinnoli: storage synced/, "the storage sync after the language", chosen.index + 1, 20);
  await tablet.cdp.send("Network.emulateNetworkConditions", { offline: false, latency: LINK.latency,
    downloadThroughput: LINK.bytesPerSecond, uploadThroughput: LINK.bytesPerSecond });
  wire.bytes = 0;
  wire.requests = 0;
  const warmFrame = await startAt(tablet, `${base}?trace&seed=1`);
  await pause(1500);
  const warm = wire.bytes;
  const warmRequests = wire.requests;
  await tablet.cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });

  const mb = (n) => (n / 1e6).toFixed(2);
  console.log(`web: first visit ${firstVisit} bytes on the wire in ${firstRequests} requests, ${atFirstFrame} before the ` +
    `first frame; first frame after ${firstFrameMs} ms at 10 Mbit/s, 40 ms, fresh profile`);
  console.log(`web: warm reload ${warm} bytes in ${warmRequests} requests, first frame after ${warmFrame} ms`);
  check(atFirstFrame <= GOALS.bytesBeforeFirstFrame, `${mb(atFirstFrame)} MB before the first frame (goal ${mb(GOALS.bytesBeforeFirstFrame)})`);
  check(firstFrameMs <= GOALS.firstFrameMs, `first frame after ${firstFrameMs} ms on the slow link (goal ${GOALS.firstFrameMs})`);
  check(firstVisit <= GOALS.visitOverFirstFrame * atFirstFrame,
    `the first visit moves ${(firstVisit / atFirstFrame).toFixed(3)} times what the first frame needs (goal ${GOALS.visitOverFirstFrame})`);
  check(kept >= 7, `the service worker kept the page's ${kept} files`);
  check(warm < GOALS.warmReloadBytes, `a reload with the cache warm sends ${warm} bytes (goal under ${GOALS.warmReloadBytes})`);

  if (process.env.KINNOLI_WEB_MEASURE_ONLY) throw new Error("measured only (KINNOLI_WEB_MEASURE_ONLY)");

  // --- the language, the duck boat to its egg, the album kept for good -------------------------------
  await browser.target().createCDPSession().then((s) =>
    s.send("Browser.grantPermissions", { origin: base.replace(/\/$/, ""), permissions: ["durableStorage"] }));
  await frames(tablet, 30);
  await shootGame(tablet, "menu-1180x820.png", 1180, 820);
  // The menu's music plays through the audio worklet, off the main thread.
  const sound = await tablet.evaluate(async () => {
    const a = Module.kinnoliSoundState();
    await new Promise((r) => setTimeout(r, 500));
    return { a, b: Module.kinnoliSoundState() };
  });
  check(sound.b.state === "running" && sound.b.played - sound.a.played > 10000 && sound.b.peak > 1000,
    `the music plays through the audio worklet (${sound.b.played - sound.a.played} frames in 0.5 s, peak ${sound.b.peak})`);
  const beforeSticker = lines.length;
  const { sticker, index } = await playDuckBoat(tablet, "duckboat-1180x820.png", 1180, 820);
  console.log(`web: sticker ${sticker}`);
  check(!lines.slice(0, index).some((l) => /storage kept for good/.test(l)) && beforeSticker > 0,
    "the page does not ask to keep its storage before there is a sticker");
  await waitForLine(/kinnoli: storage synced/, "the storage sync after the sticker", index + 1, 20);
  const keptLine = await waitForLine(/kinnoli: storage kept for good: (\w+)/, "the ask to keep the storage", index + 1, 20);
  check(keptLine.match[1] === "true" && (await tablet.evaluate(() => navigator.storage.persisted())),
    "with the first sticker the page asks once to keep its storage for good, and it is kept");

  // A reload: no language panel any more, the language's voices there from the start.
  await startAt(tablet, `${base}?trace&seed=2`);
  const packs = await tablet.evaluate(() => JSON.stringify(Module.kinnoliPacks));
  check(JSON.parse(packs)["es-419"] === "ready", `after a reload the stored language's voices are there from the start (${packs})`);
  await frames(tablet, 10);
  check(!(await hints(tablet)).some((h) => h.name === "LocaleDone"), "after a reload the language choice is kept");

  // The browser closed and started again on the same profile: the sticker is still in the album.
  await browser.close();
  browser = await launch(profile);
  pixelPage = await browser.newPage();
  const again = await openPage(browser, 1180, 820);
  await startAt(again, `${base}?trace&seed=5`);
  const afterRestart = await albumHas(again, sticker, "album-1180x820.png");
  check(afterRestart.found, `after the browser is started again sticker ${sticker} is in the album (${afterRestart.seen.join(", ")})`);
  // The manifest's icons: PNGs at 192 and 512 px and a maskable one, each drawn at its size.
  const icons = await again.evaluate(async () => {
    const manifest = await (await fetch(document.querySelector("link[rel=manifest]").href)).json();
    return Promise.all(manifest.icons.map(async (icon) => {
      const img = new Image();
      img.src = new URL(icon.src, document.baseURI).href;
      await img.decode().catch(() => {});
      return `${icon.type} ${icon.sizes} ${icon.purpose}: ${img.naturalWidth}x${img.naturalHeight}`;
    }));
  });
  check(["image/png 192x192 any: 192x192", "image/png 512x512 any: 512x512", "image/png 512x512 maskable: 512x512"]
    .every((want) => icons.includes(want)), `the manifest's icons: ${icons.join("; ")}`);
  await again.close();

  // --- a phone: upright it asks to be turned, turned it plays; a tablet upright letterboxes -----------
  const phone = await openPage(browser, 390, 844);
  await startAt(phone, `${base}?trace&seed=3`);
  await frames(phone, 30);
  const upright = await shot(phone, "phone-upright-390x844.png", 390, 844);
  check((await shownAt(phone, "turn")) && upright.cream > 0.6,
    `a phone held upright shows the picture asking to turn it (${(100 * upright.cream).toFixed(0)} % of it the picture's cream)`);
  await phone.setViewport({ width: 844, height: 390, hasTouch: true, isMobile: true });
  await frames(phone, 30);
  check(!(await shownAt(phone, "turn")), "turned on its side the phone shows the game");
  await shootGame(phone, "menu-844x390.png", 844, 390);
  await openDuckBoat(phone);
  const end = Date.now() + 30000;
  while (!(await stillPiece(phone, await hints(phone)))) {
    if (Date.now() > end) throw new Error("the phone's duck boat shows no animal to drag");
  }
  await shootGame(phone, "duckboat-844x390.png", 844, 390);
  await phone.setViewport({ width: 820, height: 1180, hasTouch: true, isMobile: true });
  await frames(phone, 30);
  check(!(await shownAt(phone, "turn")), "a tablet held upright shows the game, letterboxed");
  await shootGame(phone, "duckboat-820x1180.png", 820, 1180);

  // Offline: the service worker has every file the page needs, so the page starts with no network.
  await phone.setOfflineMode(true);
  const offline = await startAt(phone, `${base}?trace&seed=4`).then(() => true, (e) => e.message);
  check(offline === true, `with no network the page starts from the service worker's copy${offline === true ? "" : ` (${offline})`}`);
  await phone.setOfflineMode(false);
  await phone.close();

  // --- a host without cross-origin isolation: a message a parent can act on, and no error -----------
  const elsewhere = await openPage(browser, 1180, 820);
  await elsewhere.goto(`http://127.0.0.1:${plainPort}/`, { waitUntil: "load" });
  await pause(500);
  const message = await elsewhere.evaluate(() => document.getElementById("message").innerText);
  const m = await shot(elsewhere, "no-isolation-1180x820.png", 1180, 820);
  check((await shownAt(elsewhere, "message")) && /can't start/.test(message) && !/\.sh\b/.test(message) && m.cream > 0.5,
    `without cross-origin isolation the page says so: "${message.split("\n")[0]}"`);
  await elsewhere.close();

  if (ignored.length) console.log(`web: ${ignored.length} notices of the headless browser's software drawing left aside (GPU stall due to ReadPixels)`);
  const distinct = [...new Set(complaints)];
  console.log(`web: ${distinct.length} console warnings or errors${distinct.length ? ":\n  " + distinct.join("\n  ") : ""}`);
  check(distinct.length === 0, "the console has no warning or error, from the game or the browser");
} catch (e) {
  check(false, e.stack || e.message);
} finally {
  if (browser) await browser.close().catch(() => {});
  server.kill();
  proxy.close();
  plain.close();
  for (const p of profiles) rmSync(p, { recursive: true, force: true });
}
console.log(failures ? `web test: ${failures} failed` : "web test: passed");
process.exit(failures ? 1 : 0);
