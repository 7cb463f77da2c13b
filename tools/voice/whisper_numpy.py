# SPDX-License-Identifier: GPL-3.0-or-later
"""A small speech recogniser for the voice check: Whisper's encoder and greedy decoder in NumPy.

Loads a Whisper checkpoint as the model hub serves it (config.json, generation_config.json,
model.safetensors, vocab.json), so the check needs neither a deep-learning framework nor a GPU.
transcribe(samples_16k, language) -> text.
"""
import json
import math
import os

import numpy as np

SAMPLE_RATE = 16000
N_FFT, HOP, CHUNK = 400, 160, 30 * SAMPLE_RATE


def load_safetensors(path):
    with open(path, "rb") as f:
        size = int.from_bytes(f.read(8), "little")
        header = json.loads(f.read(size))
    data = np.memmap(path, dtype=np.uint8, mode="r", offset=8 + size)
    tensors = {}
    for name, info in header.items():
        if name == "__metadata__":
            continue
        begin, end = info["data_offsets"]
        raw = data[begin:end]
        if info["dtype"] == "F32":
            t = raw.view(np.float32)
        elif info["dtype"] == "F16":
            t = raw.view(np.float16).astype(np.float32)
        elif info["dtype"] == "BF16":
            t = (raw.view(np.uint16).astype(np.uint32) << 16).view(np.float32)
        else:
            raise ValueError("unsupported tensor type " + info["dtype"])
        tensors[name] = np.asarray(t.reshape(info["shape"]), dtype=np.float32)
    return tensors


def mel_filters(n_mels, sr=SAMPLE_RATE, n_fft=N_FFT):
    """Slaney-scaled, Slaney-normalised triangles, as Whisper was trained with."""

    def hz_to_mel(f):
        f = np.asarray(f, dtype=np.float64)
        mel = f / (200.0 / 3)
        log = f >= 1000
        return np.where(log, 15 + np.log(np.maximum(f, 1e-10) / 1000) / (math.log(6.4) / 27), mel)

    def mel_to_hz(m):
        m = np.asarray(m, dtype=np.float64)
        hz = m * (200.0 / 3)
        return np.where(m >= 15, 1000 * np.exp((math.log(6.4) / 27) * (m - 15)), hz)

    fft_freqs = np.linspace(0, sr / 2, 1 + n_fft // 2)
    mel_f = mel_to_hz(np.linspace(hz_to_mel(0), hz_to_mel(sr / 2), n_mels + 2))
    fdiff = np.diff(mel_f)
    ramps = mel_f[:, None] - fft_freqs[None, :]
    lower = -ramps[:-2] / fdiff[:-1, None]
    upper = ramps[2:] / fdiff[1:, None]
    weights = np.maximum(0, np.minimum(lower, upper))
    weights *= (2.0 / (mel_f[2:n_mels + 2] - mel_f[:n_mels]))[:, None]
    return weights.astype(np.float32)


def log_mel(samples, filters):
    audio = np.zeros(CHUNK, dtype=np.float32)
    audio[: min(len(samples), CHUNK)] = samples[:CHUNK]
    padded = np.pad(audio, N_FFT // 2, mode="reflect")
    window = (0.5 - 0.5 * np.cos(2 * np.pi * np.arange(N_FFT) / N_FFT)).astype(np.float32)  # periodic Hann
    frames = 1 + (len(padded) - N_FFT) // HOP
    idx = np.arange(N_FFT)[None, :] + HOP * np.arange(frames)[:, None]
    spectrum = np.fft.rfft(padded[idx] * window, axis=1)
    power = (np.abs(spectrum) ** 2)[:-1].T  # the last frame is dropped, as in training
    mel = filters @ power
    log = np.log10(np.maximum(mel, 1e-10))
    log = np.maximum(log, log.max() - 8.0)
    return ((log + 4.0) / 4.0).astype(np.float32)


def gelu(x):
    # tanh form: within 1e-3 of the exact one, and NumPy has no erf
    return 0.5 * x * (1 + np.tanh(0.7978845608028654 * (x + 0.044715 * x * x * x)))


def layer_norm(x, w, b, eps=1e-5):
    mean = x.mean(-1, keepdims=True)
    var = ((x - mean) ** 2).mean(-1, keepdims=True)
    return (x - mean) / np.sqrt(var + eps) * w + b


def softmax(x):
    x = x - x.max(-1, keepdims=True)
    e = np.exp(x)
    return e / e.sum(-1, keepdims=True)


def conv1d(x, w, b, stride):
    """x (C_in, T), w (C_out, C_in, 3), padding 1."""
    xp = np.pad(x, ((0, 0), (1, 1)))
    t_out = (x.shape[1] + 2 - 3) // stride + 1
    out = sum(w[:, :, k] @ xp[:, k: k + stride * (t_out - 1) + 1: stride] for k in range(3))
    return out + b[:, None]


class Whisper:
    def __init__(self, folder):
        with open(os.path.join(folder, "config.json")) as f:
            self.config = json.load(f)
        with open(os.path.join(folder, "generation_config.json")) as f:
            self.generation = json.load(f)
        with open(os.path.join(folder, "vocab.json"), encoding="utf-8") as f:
            vocab = json.load(f)
        self.tokens = {i: t for t, i in vocab.items()}
        self.w = load_safetensors(os.path.join(folder, "model.safetensors"))
        self.heads = self.config["encoder_attention_heads"]
        self.filters = mel_filters(self.config["num_mel_bins"])
        self.byte_of = {c: b for b, c in _bytes_to_unicode().items()}
        self.eot = self.generation["eos_token_id"]
        self.suppress = np.array(self.generation.get("suppress_tokens", []), dtype=np.int64)
        self.begin_suppress = np.array(self.generation.get("begin_suppress_tokens", []), dtype=np.int64)

    def _attend(self, q, k, v, mask=None):
        t_q, d = q.shape
        h = self.heads
        hd = d // h
        q = q.reshape(t_q, h, hd).transpose(1, 0, 2) * (hd ** -0.5)
        k = k.reshape(-1, h, hd).transpose(1, 2, 0)
        v = v.reshape(-1, h, hd).transpose(1, 0, 2)
        scores = q @ k
        if mask is not None:
            scores = scores + mask
        return (softmax(scores) @ v).transpose(1, 0, 2).reshape(t_q, d)

    def _linear(self, x, name, bias=True):
        y = x @ self.w[name + ".weight"].T
        return y + self.w[name + ".bias"] if bias else y

    def encode(self, mel):
        w = self.w
        x = gelu(conv1d(mel, w["model.encoder.conv1.weight"], w["model.encoder.conv1.bias"], 1))
        x = gelu(conv1d(x, w["model.encoder.conv2.weight"], w["model.encoder.conv2.bias"], 2)).T
        x = x + w["model.encoder.embed_positions.weight"][: x.shape[0]]
        for i in range(self.config["encoder_layers"]):
            p = "model.encoder.layers.%d." % i
            h = layer_norm(x, w[p + "self_attn_layer_norm.weight"], w[p + "self_attn_layer_norm.bias"])
            a = self._attend(self._linear(h, p + "self_attn.q_proj"), self._linear(h, p + "self_attn.k_proj", False),
                             self._linear(h, p + "self_attn.v_proj"))
            x = x + self._linear(a, p + "self_attn.out_proj")
            h = layer_norm(x, w[p + "final_layer_norm.weight"], w[p + "final_layer_norm.bias"])
            x = x + self._linear(gelu(self._linear(h, p + "fc1")), p + "fc2")
        return layer_norm(x, w["model.encoder.layer_norm.weight"], w["model.encoder.layer_norm.bias"])

    def decode(self, audio_features, prompt, max_tokens=48):
        w = self.w
        layers = self.config["decoder_layers"]
        cross = []
        for i in range(layers):
            p = "model.decoder.layers.%d.encoder_attn." % i
            cross.append((self._linear(audio_features, p + "k_proj", False), self._linear(audio_features, p + "v_proj")))
        cache = [(np.zeros((0, self.config["d_model"]), np.float32),) * 2 for _ in range(layers)]
        tokens = list(prompt)
        out = []
        pending = tokens
        for step in range(max_tokens):
            start = len(tokens) - len(pending)
            x = w["model.decoder.embed_tokens.weight"][pending] + w["model.decoder.embed_positions.weight"][start: start + len(pending)]
            n = len(pending)
            mask = np.triu(np.full((n, start + n), -np.inf, np.float32), k=start + 1) if n > 1 else None
            for i in range(layers):
                p = "model.decoder.layers.%d." % i
                h = layer_norm(x, w[p + "self_attn_layer_norm.weight"], w[p + "self_attn_layer_norm.bias"])
                k = np.concatenate([cache[i][0], self._linear(h, p + "self_attn.k_proj", False)])
                v = np.concatenate([cache[i][1], self._linear(h, p + "self_attn.v_proj")])
                cache[i] = (k, v)
                x = x + self._linear(self._attend(self._linear(h, p + "self_attn.q_proj"), k, v, mask), p + "self_attn.out_proj")
                h = layer_norm(x, w[p + "encoder_attn_layer_norm.weight"], w[p + "encoder_attn_layer_norm.bias"])
                x = x + self._linear(self._attend(self._linear(h, p + "encoder_attn.q_proj"), *cross[i]), p + "encoder_attn.out_proj")
                h = layer_norm(x, w[p + "final_layer_norm.weight"], w[p + "final_layer_norm.bias"])
                x = x + self._linear(gelu(self._linear(h, p + "fc1")), p + "fc2")
            x = layer_norm(x[-1:], w["model.decoder.layer_norm.weight"], w["model.decoder.layer_norm.bias"])
            logits = (x @ w["model.decoder.embed_tokens.weight"].T)[0]
            logits[self.suppress] = -np.inf
            logits[self.eot + 1:] = -np.inf  # no special tokens in the words (timestamps are off)
            if step == 0:
                logits[self.begin_suppress] = -np.inf
            token = int(np.argmax(logits))
            if token == self.eot:
                break
            out.append(token)
            tokens.append(token)
            pending = [token]
        return out

    def text(self, tokens):
        chars = "".join(self.tokens.get(t, "") for t in tokens)
        return bytes(self.byte_of.get(c, 32) for c in chars).decode("utf-8", errors="replace").strip()

    def transcribe(self, samples, language, context=1500):
        """`context` encoder positions (1500: Whisper's whole 30 s window; fewer look at the first
        context/50 seconds only, much faster for short clips)."""
        lang = self.generation["lang_to_id"]["<|%s|>" % language]
        prompt = [self.generation["decoder_start_token_id"], lang, self.generation["task_to_id"]["transcribe"],
                  self.generation["no_timestamps_token_id"]]
        features = self.encode(log_mel(np.asarray(samples, np.float32), self.filters)[:, : 2 * context])
        return self.text(self.decode(features, prompt))


def _bytes_to_unicode():
    """The byte-level alphabet of GPT-2's tokenizer, which Whisper's vocabulary is written in."""
    bs = list(range(ord("!"), ord("~") + 1)) + list(range(ord("¡"), ord("¬") + 1)) + list(range(ord("®"), ord("ÿ") + 1))
    cs = bs[:]
    n = 0
    for b in range(256):
        if b not in bs:
            bs.append(b)
            cs.append(256 + n)
            n += 1
    return dict(zip(bs, map(chr, cs)))


def resample(samples, rate, to=SAMPLE_RATE):
    """Band-limited resampling through the spectrum (the clips are short)."""
    if rate == to:
        return samples
    n = int(round(len(samples) * to / rate))
    spectrum = np.fft.rfft(samples)
    keep = n // 2 + 1
    out = np.zeros(keep, dtype=np.complex128)
    m = min(keep, len(spectrum))
    out[:m] = spectrum[:m]
    return (np.fft.irfft(out, n) * (n / len(samples))).astype(np.float32)
