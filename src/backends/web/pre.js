// SPDX-License-Identifier: GPL-3.0-or-later
// Runs before the game's main: the data folder on IndexedDB, the command line from the page's address,
// and the game's output lines on the browser console.

// Voice packs, one per language (voice-packs.json lists the files in each): fetched when the game asks
// for a language (kinnoliVoicePack, from the page's asset loads) and unpacked under /assets/voice/. Only
// the stored language's pack comes before the game starts; another comes when it is chosen.
Module.kinnoliPacks = {};  // code -> "loading" | "ready" | "failed"
let kinnoliPackIndex = null;
function kinnoliLoadPack(code) {
  if (Module.kinnoliPacks[code]) return Promise.resolve();
  Module.kinnoliPacks[code] = "loading";
  // The page's loader counts the bytes for its bar and knows the files' hashed names.
  const get = Module.kinnoliFetch || function (name) { return fetch(name); };
  kinnoliPackIndex = kinnoliPackIndex || get("voice-packs.json").then(function (r) {
    if (!r.ok) throw new Error("voice-packs.json: HTTP " + r.status);
    return r.json();
  });
  return kinnoliPackIndex.then(function (index) {
    const pack = index[code];
    if (!pack) throw new Error("no pack for " + code);
    const name = "voice-" + code + ".pack";
    const counted = Module.kinnoliFetch ? Module.kinnoliFetch(name) : fetch(pack.pack);
    return counted.then(function (r) {
      if (!r.ok) throw new Error(pack.pack + ": HTTP " + r.status);
      return r.arrayBuffer();
    }).then(function (bytes) {
      const dir = "/assets/voice/" + code;
      FS.mkdirTree(dir);
      pack.files.forEach(function (f) { FS.writeFile(dir + "/" + f[0], new Uint8Array(bytes, f[1], f[2])); });
      Module.kinnoliPacks[code] = "ready";
    });
  }).catch(function (e) {
    console.warn("kinnoli: voice pack " + code + " not loaded (" + e + "); its voices stay silent");
    Module.kinnoliPacks[code] = "failed";
  });
}
// 0 while on its way (the download starts on the first ask), 1 once unpacked, 2 when it failed.
Module.kinnoliVoicePack = function (code) {
  const state = Module.kinnoliPacks[code];
  if (!state) kinnoliLoadPack(code);
  return state === "ready" ? 1 : state === "failed" ? 2 : 0;
};

// The order of the languages in the game's locale table (src/platform/services/locale.cpp): LocaleIDKey indexes it.
const kinnoliLocales = ["en", "id", "cmn", "es-419", "ar", "pt-br", "ru", "fr-fr", "de", "it", "ja", "tr", "hi"];

// The last chosen child's store (children/N/prefs.txt); a folder from before profiles has one store.
function kinnoliChildPrefs() {
  try {
    const last = /^i\tLast\t(\d+)$/m.exec(FS.readFile("/data/children/list.txt", { encoding: "utf8" }));
    if (last) return "/data/children/" + last[1] + "/prefs.txt";
  } catch (e) {
    // not moved yet: the game moves it at its start
  }
  return "/data/prefs.txt";
}

// The data folder is read back from IndexedDB before main, so the preference store finds its file; the
// stored language's voices are unpacked before main too, so the start-up jingle is there.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("kinnoli-storage");
  FS.syncfs(true, function (err) {
    if (err) console.warn("kinnoli: stored data not read (" + err + "); starting afresh");
    let code = "en";
    try {
      const m = /^i\tLocaleIDKey\t(\d+)$/m.exec(FS.readFile(kinnoliChildPrefs(), { encoding: "utf8" }));
      if (m && kinnoliLocales[Number(m[1])]) code = kinnoliLocales[Number(m[1])];
    } catch (e) {
      // a first visit: no preferences yet
    }
    kinnoliLoadPack(code).then(function () { removeRunDependency("kinnoli-storage"); });
  });
});

// ?seed=N fixes the random draws; ?trace puts the trace lines on the console (both for tests).
Module.arguments = (function () {
  const args = ["--data-dir", "/data"];
  const query = new URLSearchParams(location.search);
  const seed = query.get("seed");
  if (seed !== null && /^[0-9]+$/.test(seed)) args.push("--seed", seed);
  if (query.has("trace")) args.push("--trace", "/dev/stdout");
  return args;
})();

// The debug log writes "[level] text" on stderr: each level goes to the console's own.
Module.print = function (text) {
  console.log(text);
};
Module.printErr = function (text) {
  if (text.startsWith("[error]")) console.error(text);
  else if (text.startsWith("[warning]")) console.warn(text);
  else console.log(text);
};

// Once there is something to keep (the first sticker in the album), the browser is asked once to keep
// the stored data even when it runs short of space; storage.cpp calls this after each copy to IndexedDB.
Module.kinnoliStored = function () {
  if (Module.kinnoliPersistAsked || !navigator.storage || !navigator.storage.persist) return;
  let prefs = "";
  try {
    prefs = FS.readFile(kinnoliChildPrefs(), { encoding: "utf8" });
  } catch (e) {
    return;
  }
  if (!/^s\tUnlockedStickers\t[^\t\n]+$/m.test(prefs)) return;
  Module.kinnoliPersistAsked = true;
  navigator.storage.persisted().then(function (already) {
    return already || navigator.storage.persist();
  }).then(function (kept) {
    console.log("kinnoli: storage kept for good: " + kept);
  });
};
