#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the web build in headless Chromium with touch, as a child on a tablet would: the menu drawn
// (checked by pixels), the duck boat played by dragging each animal onto its place to the egg, the
// sticker kept across a reload, the same in a portrait phone, and a start with no network.
// Usage: node tests/web/play.mjs [BUILD_DIR]   (default build-web; screenshots in BUILD_DIR/shots)
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const dir = resolve(process.argv[2] || join(root, "build-web"));
const port = Number(process.env.KINNOLI_WEB_PORT || 8731);
const shots = join(dir, "shots");
const base = `http://127.0.0.1:${port}/`;
mkdirSync(shots, { recursive: true });

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
  return ok;
}

// --- the server and the browser -----------------------------------------------------------------------
const server = spawn(process.execPath, [join(root, "scripts/web-serve.mjs"), dir, String(port)], {
  stdio: ["ignore", "pipe", "inherit"],
});
await new Promise((ok, fail) => {
  server.stdout.on("data", (d) => String(d).includes("serving") && ok());
  server.on("exit", (code) => fail(new Error(`the server ended (${code})`)));
});

const profile = mkdtempSync(join(tmpdir(), "kinnoli-web-"));
const args = ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
  "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", args,
  headless: true });

// Every console line of every page, in order; errors are counted whatever page they come from.
const lines = [];
const errors = [];
async function openPage(width, height) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, hasTouch: true, isMobile: width < height });
  page.on("console", (m) => {
    const text = m.text();
    lines.push(text);
    if (m.type() === "error" || /"level":"error"/.test(text)) errors.push(text);
  });
  page.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
  page.touch = await page.createCDPSession();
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
    await new Promise((r) => setTimeout(r, 50));
  }
}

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
  page.touch.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y]) => ({ x, y, id: 1 })) });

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
// letterbox bar), and the number of distinct colours (16 levels a channel) inside the drawn area.
const pixelPage = await browser.newPage();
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
    let bar = 0, n = 0;
    for (let y = 0; y < Math.max(1, barRows - 2); y++)
      for (let x = 0; x < w; x += 3, n++) bar += data[(y * w + x) * 4] + data[(y * w + x) * 4 + 1] + data[(y * w + x) * 4 + 2];
    const colours = new Set();
    for (let y = barRows + 2; y < h - barRows - 2; y += 2)
      for (let x = 0; x < w; x += 2) {
        const i = (y * w + x) * 4;
        colours.add((data[i] >> 4) << 8 | (data[i + 1] >> 4) << 4 | data[i + 2] >> 4);
      }
    return { bar: barRows > 2 ? bar / n / 3 : 0, colours: colours.size };
  }, png.toString("base64"), width, height, top);
}

async function shoot(page, name, width, height) {
  const png = await page.screenshot({ path: join(shots, name), type: "png" });
  const m = await measure(png, width, height);
  check(m.bar < 8 && m.colours > 60, `${name}: letterbox bar dark (mean ${m.bar.toFixed(1)}), drawn area has ` +
    `${m.colours} colours`);
}

// --- the game -----------------------------------------------------------------------------------------
async function startAt(page, url) {
  const from = lines.length;
  await page.goto(url);
  const first = await waitForLine(/kinnoli: first frame after (\d+) ms/, "the first frame", from);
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

/// Drags every animal of the duck boat onto its place and taps the egg; returns the sticker's number.
async function playDuckBoat(page, shotName, width, height) {
  const from = lines.length;
  const entry = await waitForHints(page, (h) => h.find((x) => x.kind === "menu" && x.entry === "PlayDuckBoat"),
    "the duck boat's tile");
  await tap(page, entry.at);
  await waitForLine(/"kind":"event","name":"PlayDuckBoat"/, "the PlayDuckBoat event", from);
  await waitForLine(/"kind":"scene","index":\d+,"name":"DuckBoat/, "a duck-boat scene", from);
  let drops = 0, shot = false;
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
    if (!shot) {
      await shoot(page, shotName, width, height);
      shot = true;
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

try {
  // Landscape tablet, first visit: the language panel, the menu, the duck boat to its egg.
  const tablet = await openPage(1180, 820);
  const firstFrame = await startAt(tablet, `${base}?trace&seed=1`);
  console.log(`web: first frame after ${firstFrame} ms`);
  await waitForHints(tablet, (h) => h.find((x) => x.name === "LocaleDone"), "the language panel");
  // Spanish: its voices come in their own pack, fetched now; the language's load waits for it.
  const spanish = (await hints(tablet)).find((x) => x.name === "Locale es-419");
  const asked = lines.length;
  await tap(tablet, spanish.at);
  await waitForLine(/"text":"voice\/es-419\/animal_duck"/, "the Spanish voices", asked, 30);
  check(!lines.slice(asked).some((l) => /missing or unreadable/.test(l)), "the Spanish voice pack arrived before its load ended");
  // Choosing a language closes the panel.
  await waitForHints(tablet, (h) => !h.some((x) => x.name === "LocaleDone") || null, "the panel closed");
  await frames(tablet, 30);
  await shoot(tablet, "menu-1180x820.png", 1180, 820);
  const { sticker, index } = await playDuckBoat(tablet, "duckboat-1180x820.png", 1180, 820);
  console.log(`web: sticker ${sticker}`);
  await waitForLine(/kinnoli: storage synced/, "the storage sync after the sticker", index + 1, 20);

  // A reload: no language panel any more, and the sticker in the album.
  await startAt(tablet, `${base}?trace&seed=2`);
  const packs = await tablet.evaluate(() => JSON.stringify(Module.kinnoliPacks));
  check(JSON.parse(packs)["es-419"] === "ready", `after a reload the stored language's voices are there from the start (${packs})`);
  await frames(tablet, 10);
  check(!(await hints(tablet)).some((h) => h.name === "LocaleDone"), "after a reload the language choice is kept");
  const album = await waitForHints(tablet, (h) => h.find((x) => x.entry === "CardCollection"), "the album tile");
  const from = lines.length;
  await tap(tablet, album.at);
  await waitForLine(/"kind":"scene","index":-?\d+,"name":"Card Galeri"/, "the album", from);
  // The album turns its pages by an arrow; the sticker is on the page of its number.
  const slot = new RegExp(`^Slot ${sticker}$`);
  let found = null, seen = [];
  for (let turn = 0; turn < 8 && !found; turn++) {
    const now = await waitForHints(tablet, (h) => (h.some((x) => x.kind === "tap") ? h : null), "the album's page");
    seen = now.filter((h) => h.kind === "tap").map((h) => h.name);
    found = now.find((h) => h.kind === "tap" && slot.test(h.name));
    const next = now.find((h) => h.kind === "tap" && h.name === "Next Page");
    if (!found && next) {
      await tap(tablet, next.at);
      await frames(tablet, 20);
    }
  }
  check(Boolean(found), `after a reload sticker ${sticker} is in the album (${seen.join(", ")})`);
  await frames(tablet, 30);
  await shoot(tablet, "album-1180x820.png", 1180, 820);
  await tablet.close();

  // A portrait phone: the same menu letterboxed, and a game.
  const phone = await openPage(390, 844);
  await startAt(phone, `${base}?trace&seed=3`);
  await frames(phone, 30);
  await shoot(phone, "menu-390x844.png", 390, 844);
  const entry = await waitForHints(phone, (h) => h.find((x) => x.entry === "PlayDuckBoat"), "the duck boat's tile");
  const before = lines.length;
  await tap(phone, entry.at);
  await waitForLine(/"kind":"scene","index":\d+,"name":"DuckBoat/, "a duck-boat scene on the phone", before);
  const end = Date.now() + 30000;
  while (!(await stillPiece(phone, await hints(phone)))) {
    if (Date.now() > end) throw new Error("the phone's duck boat shows no animal to drag");
  }
  await shoot(phone, "duckboat-390x844.png", 390, 844);

  // Offline: the service worker has every file, so the page starts with no network.
  const cached = await phone.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const keys = await caches.keys();
    const cache = await caches.open(keys.find((k) => k.startsWith("kinnoli-")));
    return (await cache.keys()).length;
  });
  await phone.setOfflineMode(true);
  const offline = await startAt(phone, `${base}?trace&seed=4`).then(() => true, () => false);
  check(cached >= 7 && offline, `with no network the page starts from the service worker's ${cached} files`);
  await phone.close();

  const warnings = [...new Set(lines.filter((l) => /"level":"warning"/.test(l)).map((l) => l.replace(/^.*"text":/, "")))];
  console.log(`web: ${warnings.length} distinct warning lines${warnings.length ? ":\n  " + warnings.join("\n  ") : ""}`);
  check(errors.length === 0, `the console has no error line${errors.length ? ":\n  " + errors.join("\n  ") : ""}`);
} catch (e) {
  check(false, e.message);
} finally {
  await browser.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
}
console.log(failures ? `web test: ${failures} failed` : "web test: passed");
process.exit(failures ? 1 : 0);
