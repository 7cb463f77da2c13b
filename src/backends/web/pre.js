// SPDX-License-Identifier: GPL-3.0-or-later
// Runs before the game's main: the data folder on IndexedDB, the command line from the page's address,
// and the game's output lines on the browser console.

// The data folder is read back from IndexedDB before main, so the preference store finds its file.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("kinnoli-storage");
  FS.syncfs(true, function (err) {
    if (err) console.warn("kinnoli: stored data not read (" + err + "); starting afresh");
    removeRunDependency("kinnoli-storage");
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
