#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The voice check: measures every voice clip of a built asset folder and hears whether its words come back.

Usage: voice_check.py ASSET_DIR [--levels PATH] [--tables DIR] [--model NAME] [--sample N] [--locales A,B]
                      [--jobs N] [--report FILE] [--clips FILE] [--cache DIR]
  ASSET_DIR   a build's assets (voice.index, voice.manifest, voice/<locale>/*.ogg)
  --levels    the kinnoli_clip_levels program of that build (default: ASSET_DIR/../kinnoli_clip_levels)
  --tables    the phrase tables the clips were spoken from (default: this clone's assets/voice)
  --model     the speech recogniser, a Whisper model on the hub (default openai/whisper-base)
  --sample N  N clips of each locale, spread over its table (default: every clip); --locales: only these
  --report    writes the table and the clips to judge as Markdown; --clips every clip as TSV

For every clip: its length, integrated loudness, true peak and its silence before and after the voice;
then the recogniser transcribes it in its own language and the character error rate against the phrase
table is summed up per locale and engine (from voice.manifest). A clip whose words do not come back (an
error rate over a half) is listed for a person to judge: a made-up brand syllable is fine, a garbled
animal name is not. The run fails (exit 1) when a clip is off the loudness target by more than 1 LU, peaks
above -1 dBTP or starts or ends with more than a fifth of a second of silence; what the recogniser hears
is for judging and never fails it. Without the hub the levels are still checked, and it says so in one line.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import piper_speak  # noqa: E402  (its environment and cache)

TARGET_LUFS, LUFS_TOLERANCE, PEAK_CEILING, MAX_SILENCE = -18.0, 1.0, -1.0, 0.2
LISTED_CER = 0.5
PAD_SECONDS = 0.3
# Our locale folders and the recogniser's language codes.
LANGUAGES = {"en": "en", "id": "id", "cmn": "zh", "es-419": "es", "ar": "ar", "pt-br": "pt", "ru": "ru",
             "fr-fr": "fr", "de": "de", "it": "it", "ja": "ja", "tr": "tr", "hi": "hi"}


def read_table(path):
    rows = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if line and not line.startswith("#") and "\t" in line:
                key, text = line.split("\t", 1)
                rows[key] = text
    return rows


def read_manifest(path):
    engines = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                fields = line.rstrip("\n").split("\t")
                if len(fields) == 5 and not line.startswith("#"):
                    engines[fields[0]] = (fields[1], fields[2])
    return engines


def letters(text):
    """What the error rate compares: the letters and digits, case folded, without spaces or punctuation."""
    text = unicodedata.normalize("NFKC", text).casefold()
    return [c for c in text if unicodedata.category(c)[0] in "LNM"]


def cer(reference, heard):
    ref, hyp = letters(reference), letters(heard)
    if not ref:
        return 0.0
    row = list(range(len(hyp) + 1))
    for i, r in enumerate(ref, 1):
        prev, row[0] = row[0], i
        for j, h in enumerate(hyp, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (r != h))
    return min(1.0, row[-1] / len(ref))


def sample(names, n):
    if n <= 0 or n >= len(names):
        return names
    step = len(names) / n
    return [names[int(i * step)] for i in range(n)]


_model = {}


def start_worker(folder):
    import whisper_numpy

    _model["m"] = whisper_numpy.Whisper(folder)


def hear(job):
    import numpy as np
    import whisper_numpy

    name, raw, rate, language = job
    # The recogniser mishears a word that starts at its very first sample: it hears it with a little
    # silence around it, as it was trained.
    pad = np.zeros(int(PAD_SECONDS * rate), dtype=np.float32)
    samples = np.concatenate([pad, np.fromfile(raw, dtype=np.float32), pad])
    return name, _model["m"].transcribe(whisper_numpy.resample(samples, rate), language)


def fetch_model(name, cache):
    try:
        from huggingface_hub import snapshot_download

        files = ["config.json", "generation_config.json", "model.safetensors", "vocab.json"]
        try:
            return snapshot_download(name, allow_patterns=files, cache_dir=os.path.join(cache, "hub")), None
        except Exception:
            return snapshot_download(name, allow_patterns=files, cache_dir=os.path.join(cache, "hub"),
                                     local_files_only=True), None
    except Exception as e:
        first = (str(e).strip().splitlines() or [type(e).__name__])[0]
        return None, "the recogniser %s cannot be had (%s: %s)" % (name, type(e).__name__, first[:160])


def inside(args):
    import multiprocessing

    assets = args.assets
    levels = args.levels or os.path.join(os.path.dirname(os.path.abspath(assets)), "kinnoli_clip_levels")
    engines = read_manifest(os.path.join(assets, "voice.manifest"))
    work = tempfile.mkdtemp(prefix="voice-check.")
    clips = {}  # name -> dict
    by_locale = {}
    with open(os.path.join(assets, "voice.index"), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 3 and fields[0].startswith("voice/"):
                by_locale.setdefault(fields[0].split("/")[1], []).append(fields[0])
    wanted = set(args.locales.split(",")) if args.locales else set(by_locale)
    chosen = [n for locale in sorted(by_locale) if locale in wanted
              for n in sample(sorted(by_locale[locale]), args.sample)]
    run = subprocess.run([levels, assets, "--samples", work, "--only"] + chosen, capture_output=True, text=True)
    if run.returncode != 0:
        print("voice check: " + levels + " failed: " + run.stderr.strip(), file=sys.stderr)
        return 1
    tables = {}
    for line in run.stdout.splitlines():
        name, seconds, lufs, peak, lead, trail = line.split("\t")
        locale, key = name.split("/")[1], name.split("/")[2]
        if locale not in tables:
            tables[locale] = read_table(os.path.join(args.tables, locale + ".tsv"))
        clips[name] = dict(name=name, locale=locale, key=key, text=tables[locale].get(key, ""),
                           seconds=float(seconds), lufs=float(lufs), peak=float(peak), lead=float(lead),
                           trail=float(trail), engine=engines.get(locale, ("?", "?"))[0], heard=None, cer=None)
    problems = []
    for c in clips.values():
        if abs(c["lufs"] - TARGET_LUFS) > LUFS_TOLERANCE:
            problems.append("%s: %.2f LUFS, off the target %.0f" % (c["name"], c["lufs"], TARGET_LUFS))
        if c["peak"] > PEAK_CEILING:
            problems.append("%s: true peak %.2f dBTP" % (c["name"], c["peak"]))
        if max(c["lead"], c["trail"]) > MAX_SILENCE:
            problems.append("%s: %.2f s of silence before and %.2f s after" % (c["name"], c["lead"], c["trail"]))

    folder, why = fetch_model(args.model, args.cache)
    if folder:
        jobs = []
        for c in clips.values():
            flat = c["name"].replace("/", "_")
            with open(os.path.join(work, flat + ".rate")) as f:
                rate = int(f.read())
            jobs.append((c["name"], os.path.join(work, flat + ".f32"), rate, LANGUAGES.get(c["locale"], "en")))
        # Each worker does its sums on a few threads: several small workers beat one wide one here.
        os.environ.setdefault("OPENBLAS_NUM_THREADS", str(args.threads))
        os.environ.setdefault("OMP_NUM_THREADS", str(args.threads))
        with multiprocessing.get_context("spawn").Pool(args.jobs, start_worker, (folder,)) as pool:
            for name, heard in pool.imap_unordered(hear, jobs, chunksize=2):
                c = clips[name]
                c["heard"] = heard
                # A number heard back as its digits ("15.") is the number said.
                said_digits = c["key"].startswith("number_") and letters(heard) == list(c["key"][len("number_"):])
                c["cer"] = 0.0 if said_digits else cer(c["text"], heard)
    else:
        print("voice check: " + why + "; only the levels are checked")
    subprocess.run(["rm", "-rf", work])

    groups = {}
    for c in clips.values():
        groups.setdefault((c["locale"], c["engine"]), []).append(c)
    out = ["| locale | engine | voice | clips | LUFS min–max | highest true peak dBTP | longest lead / trail s |"
           " character error % | words not back |",
           "|---|---|---|---|---|---|---|---|---|"]
    listed = []
    for (locale, engine), group in sorted(groups.items()):
        heard = [c for c in group if c["cer"] is not None]
        rate = "%.1f" % (100 * sum(c["cer"] for c in heard) / len(heard)) if heard else "-"
        bad = sorted((c for c in heard if c["cer"] > LISTED_CER), key=lambda c: c["name"])
        listed += bad
        out.append("| %s | %s | %s | %d | %.1f – %.1f | %.1f | %.2f / %.2f | %s | %s |" % (
            locale, engine, engines.get(locale, ("?", "?"))[1], len(group), min(c["lufs"] for c in group),
            max(c["lufs"] for c in group), max(c["peak"] for c in group), max(c["lead"] for c in group),
            max(c["trail"] for c in group), rate, len(bad) if heard else "-"))
    table = "\n".join(out)
    print(table)
    if listed:
        print("\nwords that did not come back (for a person to judge):")
        for c in listed:
            print("  %s  %r heard as %r (%.0f %%)" % (c["name"], c["text"], c["heard"], 100 * c["cer"]))
    if args.report:
        with open(args.report, "w", encoding="utf-8") as f:
            f.write(table + "\n\n| clip | phrase | heard | error % |\n|---|---|---|---|\n")
            for c in listed:
                f.write("| %s | %s | %s | %.0f |\n" % (c["name"], c["text"], c["heard"], 100 * c["cer"]))
    if args.clips:
        with open(args.clips, "w", encoding="utf-8") as f:
            f.write("clip\tengine\tseconds\tLUFS\ttrue peak\tlead\ttrail\tphrase\theard\terror\n")
            for c in sorted(clips.values(), key=lambda c: c["name"]):
                f.write("%s\t%s\t%.3f\t%.2f\t%.2f\t%.3f\t%.3f\t%s\t%s\t%s\n" % (
                    c["name"], c["engine"], c["seconds"], c["lufs"], c["peak"], c["lead"], c["trail"], c["text"],
                    c["heard"] if c["heard"] is not None else "", "%.3f" % c["cer"] if c["cer"] is not None else ""))
    for p in problems:
        print("voice check: " + p, file=sys.stderr)
    print("voice check: %d clips, %d off their levels%s" % (
        len(clips), len(problems), ", %d for a person to judge" % len(listed) if folder else ""))
    return 1 if problems else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("assets")
    parser.add_argument("--levels", default="")
    parser.add_argument("--tables", default=os.path.join(HERE, "..", "..", "assets", "voice"))
    parser.add_argument("--model", default="openai/whisper-base")
    parser.add_argument("--sample", type=int, default=0)
    parser.add_argument("--locales", default="", help="only these locales, joined by ','")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 4) // 4))
    parser.add_argument("--threads", type=int, default=4)
    parser.add_argument("--report", default="")
    parser.add_argument("--clips", default="")
    parser.add_argument("--cache", default=piper_speak.default_cache())
    parser.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.assets, "voice.index")):
        print("voice check: no voice.index in " + args.assets, file=sys.stderr)
        return 2
    if args.inside:
        os.environ.setdefault("HF_HUB_DISABLE_PROGRESS_BARS", "1")
        return inside(args)
    python, why = piper_speak.ensure_venv(args.cache)
    if not python:
        print("voice check: " + why, file=sys.stderr)
        return 1
    return subprocess.run([python, os.path.abspath(__file__), "--inside"] + sys.argv[1:]).returncode


if __name__ == "__main__":
    sys.exit(main())
