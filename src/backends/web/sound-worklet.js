// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the game's mixed sound on the browser's audio thread: signed 16-bit frames from a ring in the
// game's shared memory (sound_out.cpp writes them); an empty ring plays silence.
class KinnoliSound extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const o = options.processorOptions;
    this.indices = new Int32Array(o.buffer, o.indices, 2);  // [write, read], in frames
    this.samples = new Int16Array(o.buffer, o.samples, o.frames * 2);  // two channels a frame
    this.mask = o.frames - 1;
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const n = out[0].length;
    const write = Atomics.load(this.indices, 0);
    const read = Atomics.load(this.indices, 1);
    const take = Math.min((write - read) >>> 0, n);
    for (let i = 0; i < take; i++) {
      const at = ((read + i) & this.mask) * 2;
      for (let c = 0; c < out.length; c++) out[c][i] = this.samples[at + Math.min(c, 1)] / 32768;
    }
    Atomics.store(this.indices, 1, (read + take) | 0);
    return true;
  }
}
registerProcessor("kinnoli-sound", KinnoliSound);
