#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Speaks phrases with Piper's neural voices for the voice generator (kinnoli_voice_gen runs this).

Usage: piper_speak.py --jobs FILE --results FILE --cache DIR [--models DIR]
       piper_speak.py --prepare [--cache DIR]   (the environment and piper_voices.tsv's voices, fetched
                                                 now, so that a later build needs no network)
  FILE (jobs)     locale<TAB>voice<TAB>length scale<TAB>text<TAB>WAV to write, one clip a line
  FILE (results)  written: locale<TAB>ok|none<TAB>voice<TAB>model sha256<TAB>tool version<TAB>why not
  DIR (cache)     the virtual environment (pinned by requirements.txt beside this file), the models fetched
                  from the hub and the clips already spoken, kept between builds
  DIR (models)    VOICE.onnx and VOICE.onnx.json files the user keeps; looked in before the hub

Run with any Python 3; it makes the environment once and runs itself inside it. Whatever goes wrong (no
pip, no hub, no model) is told in one line per locale and leaves that locale to espeak-ng: the build
goes on. The same text, model and versions always give the same samples (a fixed noise seed per text).
"""
import argparse
import hashlib
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REQUIREMENTS = os.path.join(HERE, "requirements.txt")
HUB_REPO = "rhasspy/piper-voices"


def read_jobs(path):
    jobs = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if len(fields) == 5:
                jobs.append(fields)
    return jobs


def write_results(path, rows):
    tmp = path + ".partial"
    with open(tmp, "w", encoding="utf-8") as f:
        for row in rows:
            f.write("\t".join(str(v).replace("\t", " ").replace("\n", " ") for v in row) + "\n")
    os.replace(tmp, path)


def give_up(args, jobs, why):
    """Every locale falls back to espeak-ng, for one reason."""
    seen = []
    for locale, voice, *_ in jobs:
        if (locale, voice) not in seen:
            seen.append((locale, voice))
    write_results(args.results, [(locale, "none", voice, "-", "-", why) for locale, voice in seen])
    return 0


def sha256(path, block=1 << 20):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(block), b""):
            h.update(chunk)
    return h.hexdigest()


def default_cache():
    """The voice cache folder when the build names none: as CMake's KINNOLI_VOICE_CACHE default."""
    if os.environ.get("KINNOLI_VOICE_CACHE"):
        return os.environ["KINNOLI_VOICE_CACHE"]
    if os.geteuid() == 0:
        return "/var/cache/kinnoli-voice"
    return os.path.join(os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "kinnoli-voice")


def venv_dir(cache):
    with open(REQUIREMENTS, "rb") as f:
        pins = hashlib.sha256(f.read()).hexdigest()[:12]
    return os.path.join(cache, "venv-" + pins)


def ensure_venv(cache):
    """The environment's Python, made once per set of pins; None with the reason when it cannot be made."""
    import fcntl

    venv = venv_dir(cache)
    python = os.path.join(venv, "bin", "python")
    done = os.path.join(venv, ".complete")
    if os.path.exists(done):
        return python, None
    os.makedirs(cache, exist_ok=True)
    with open(os.path.join(cache, "venv.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)  # two builds at once: the second waits and finds it made
        if os.path.exists(done):
            return python, None
        try:
            shutil.rmtree(venv, ignore_errors=True)  # a half-made one, left by a stopped build
            subprocess.run([sys.executable, "-m", "venv", venv], check=True, capture_output=True, text=True)
        except (OSError, subprocess.CalledProcessError) as e:
            detail = (getattr(e, "stderr", "") or str(e)).strip().splitlines() or ["failed"]
            return None, "cannot make a Python virtual environment (" + detail[-1] + "; Debian: python3-venv)"
        pip = subprocess.run([python, "-m", "pip", "install", "--no-input", "--quiet", "-r", REQUIREMENTS],
                             capture_output=True, text=True)
        if pip.returncode != 0:
            last = (pip.stderr.strip().splitlines() or ["pip failed"])[-1]
            return None, "cannot install Piper's Python packages (" + last + ")"
        open(done, "w").close()
        return python, None


def hub_path(voice):
    # en_US-ljspeech-medium -> en/en_US/ljspeech/medium/en_US-ljspeech-medium.onnx
    region, name, quality = voice.split("-", 2)
    return "/".join([region.split("_")[0], region, name, quality, voice + ".onnx"])


def find_model(voice, models, cache):
    """(onnx path, None) or (None, why not)."""
    if models:
        path = os.path.join(models, voice + ".onnx")
        if os.path.exists(path) and os.path.exists(path + ".json"):
            return path, None
    try:
        rel = hub_path(voice)
    except ValueError:
        return None, "'" + voice + "' is not a Piper voice name"
    try:
        from huggingface_hub import snapshot_download
    except ImportError as e:
        return None, "huggingface_hub is missing (" + str(e) + ")"
    try:
        root = snapshot_download(HUB_REPO, allow_patterns=[rel, rel + ".json"], cache_dir=os.path.join(cache, "hub"))
    except Exception as e:  # the hub's client raises many kinds: no network, no such repo, refused
        try:  # a model fetched before still speaks without the hub
            root = snapshot_download(HUB_REPO, allow_patterns=[rel, rel + ".json"],
                                     cache_dir=os.path.join(cache, "hub"), local_files_only=True)
        except Exception:
            first = (str(e).strip().splitlines() or [type(e).__name__])[0]
            return None, "the model hub cannot be reached (" + type(e).__name__ + ": " + first[:160] + ")"
    path = os.path.join(root, rel)
    if not (os.path.exists(path) and os.path.exists(path + ".json")):
        return None, "the hub has no voice " + voice
    return path, None


def tool_version():
    from importlib.metadata import version

    return "piper-tts " + version("piper-tts") + ", onnxruntime " + version("onnxruntime")


def write_wav(path, samples, rate):
    import wave

    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(samples.tobytes())


_worker = {}


def start_worker(model):
    import json
    from pathlib import Path

    from piper import PiperVoice
    from piper.config import PiperConfig

    with open(model, "rb") as f:
        _worker["model"] = f.read()
    with open(model + ".json", encoding="utf-8") as f:
        config = PiperConfig.from_dict(json.load(f))
    _worker["voice"] = PiperVoice(session=None, config=config, download_dir=Path(os.path.dirname(model)))


def speak_one(job):
    """Speaks one phrase into `cached` (text, length scale, seed, cached path)."""
    import numpy as np
    import onnxruntime
    from piper import SynthesisConfig

    text, scale, seed, cached = job
    # The model draws its noise inside the graph from a generator seeded when the session is made: a
    # session of its own per phrase, seeded by the phrase, makes each clip the same every time. One
    # thread: the same sums in the same order.
    onnxruntime.set_seed(seed)
    options = onnxruntime.SessionOptions()
    options.intra_op_num_threads = 1
    options.inter_op_num_threads = 1
    voice = _worker["voice"]
    voice.session = onnxruntime.InferenceSession(_worker["model"], sess_options=options,
                                                 providers=["CPUExecutionProvider"])
    config = SynthesisConfig(length_scale=float(scale), normalize_audio=False)
    chunks = [c.audio_float_array for c in voice.synthesize(text, syn_config=config)]
    audio = np.concatenate(chunks) if chunks else np.zeros(0, dtype=np.float32)
    samples = (np.clip(audio, -1, 1) * 32767).round().astype("<i2")
    part = cached + ".%d.partial" % os.getpid()
    write_wav(part, samples, voice.config.sample_rate)
    os.replace(part, cached)  # two builds at once: either copy is the same


def inside(args, jobs):
    import multiprocessing

    by_voice = {}
    for job in jobs:
        by_voice.setdefault((job[0], job[1]), []).append(job)
    version = tool_version()
    rows = []
    spoken_dir = os.path.join(args.cache, "spoken")
    os.makedirs(spoken_dir, exist_ok=True)
    for (locale, voice), clips in by_voice.items():
        model, why = find_model(voice, args.models, args.cache)
        if not model:
            rows.append((locale, "none", voice, "-", "-", why))
            continue
        model_sha = sha256(model)
        todo, copies = [], []
        for _, _, scale, text, wav in clips:
            key = hashlib.sha256("\0".join([model_sha, version, scale, text]).encode()).hexdigest()
            cached = os.path.join(spoken_dir, key + ".wav")
            if not os.path.exists(cached) and all(t[3] != cached for t in todo):
                todo.append((text, scale, int(key[:8], 16), cached))
            copies.append((cached, wav))
        try:
            if todo:
                workers = max(1, min(args.workers, len(todo)))
                with multiprocessing.get_context("spawn").Pool(workers, start_worker, (model,)) as pool:
                    pool.map(speak_one, todo, chunksize=4)
            for cached, wav in copies:
                shutil.copyfile(cached, wav)
        except Exception as e:
            rows.append((locale, "none", voice, "-", "-", "Piper failed (" + type(e).__name__ + ": " + str(e)[:160] + ")"))
            continue
        rows.append((locale, "ok", voice, model_sha, version, ""))
    write_results(args.results, rows)
    return 0


def prepare(args):
    """Fetches every voice piper_voices.tsv names into the cache; one line each."""
    ok = True
    with open(os.path.join(HERE, "piper_voices.tsv"), encoding="utf-8") as f:
        voices = [line.split("\t")[1] for line in f if line.strip() and not line.startswith("#")]
    for voice in voices:
        model, why = find_model(voice, args.models, args.cache)
        print("voice: " + (voice + " at hand in " + args.cache if model else voice + " not at hand: " + why))
        ok = ok and bool(model)
    return 0 if ok else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--prepare", action="store_true")
    parser.add_argument("--jobs", default="")
    parser.add_argument("--results", default="")
    parser.add_argument("--cache", default=default_cache())
    parser.add_argument("--models", default="")
    parser.add_argument("--workers", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if not args.prepare and not (args.jobs and args.results):
        parser.error("--jobs and --results are needed (or --prepare)")
    jobs = [] if args.prepare else read_jobs(args.jobs)
    if args.inside:
        os.environ.setdefault("HF_HUB_DISABLE_PROGRESS_BARS", "1")
        return prepare(args) if args.prepare else inside(args, jobs)
    python, why = ensure_venv(args.cache)
    if not python:
        if args.prepare:
            print("voice: " + why, file=sys.stderr)
            return 1
        return give_up(args, jobs, why)
    run = subprocess.run([python, os.path.abspath(__file__), "--inside"] + sys.argv[1:])
    if args.prepare:
        return run.returncode
    if run.returncode != 0 and not os.path.exists(args.results):
        return give_up(args, jobs, "Piper's environment failed (exit %d)" % run.returncode)
    return 0


if __name__ == "__main__":
    sys.exit(main())
