// SPDX-License-Identifier: GPL-3.0-or-later
#include "clip_files.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Kinnoli::Clips {
namespace {

// A page only points into the stream's own buffers, which later stream calls reuse, so its bytes
// are copied out at once.
void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

// Audio passes through four stages: sample chunks, analysis blocks, packets, pages. Each inner
// loop drains its stage before more input goes in, as one step may yield none or several of the
// next.
std::vector<std::uint8_t> EncodeVorbis(std::span<const float> samples, int sampleRate, float quality,
                                       std::string& error) {
  std::vector<std::uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) {
    vorbis_info_clear(&info);
    error = "the Vorbis encoder refuses " + std::to_string(sampleRate) + " Hz at quality " + std::to_string(quality);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);  // a fixed serial keeps the bytes the same from build to build

  ogg_packet id, comments, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
  // Vorbis decoders need these three headers first and in this order.
  ogg_stream_packetin(&stream, &id);
  ogg_stream_packetin(&stream, &comments);
  ogg_stream_packetin(&stream, &codebooks);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);  // audio starts on a page of its own

  constexpr std::size_t kChunk = 4096;
  std::size_t fed = 0;
  bool ended = false;
  while (!ended) {
    // 10,000 samples go in as 4096, 4096 and 1808; then n is 0, which marks the end. Empty input
    // gets there on the first pass.
    const std::size_t n = std::min(kChunk, samples.size() - fed);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(fed), n, buffer[0]);
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      fed += n;
    } else {
      vorbis_analysis_wrote(&dsp, 0);  // end of stream
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          Append(out, page);
          // The outer loop stops only here, so the zero-length write above is needed: without it
          // no page would carry the end flag.
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
  }

  // Released in reverse order of set-up; info goes last because dsp refers to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::optional<Decoded> DecodeVorbis(const std::string& path) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return std::nullopt;
  const vorbis_info* info = ov_info(&file, -1);
  Decoded decoded;
  decoded.sampleRate = static_cast<int>(info->rate);
  const int channels = info->channels;
  if (const ogg_int64_t total = ov_pcm_total(&file, -1); total > 0) decoded.samples.reserve(static_cast<std::size_t>(total));
  float** pcm = nullptr;
  int section = 0;
  long frames = 0;
  while ((frames = ov_read_float(&file, &pcm, 4096, &section)) > 0) {
    for (long i = 0; i < frames; ++i) {
      float sum = 0;
      for (int c = 0; c < channels; ++c) sum += pcm[c][i];
      decoded.samples.push_back(sum / static_cast<float>(channels));
    }
  }
  ov_clear(&file);
  // Zero is the end of the stream and a negative value an error, in which case the samples read so
  // far are dropped.
  if (frames < 0) return std::nullopt;
  return decoded;
}

namespace {
double PowerDb(std::span<const float> samples) {
  double sum = 0;
  for (float v : samples) sum += static_cast<double>(v) * v;
  // The inner max avoids dividing by zero when there are no samples, and the 1e-12 floor keeps the
  // logarithm finite, so silence gives -120 dB. A constant 0.5 has power 0.25, about -6 dB.
  return 10 * std::log10(std::max(sum / static_cast<double>(std::max<std::size_t>(samples.size(), 1)), 1e-12));
}
}  // namespace

Levels Measure(std::span<const float> samples, int sampleRate) {
  Levels levels;
  for (float v : samples) levels.peak = std::max(levels.peak, std::abs(v));
  levels.averageDb = PowerDb(samples);
  auto last = std::find_if(samples.rbegin(), samples.rend(), [](float v) { return std::abs(v) > kHearingFloor; });
  if (last == samples.rend()) return levels;
  // If the last audible sample is index 99 of 150, this gives 100, so trailing silence stays out
  // of the window.
  const auto end = static_cast<std::size_t>(samples.rend() - last);  // one past the last audible sample
  const auto window = std::min(end, static_cast<std::size_t>(kEndWindowSeconds * sampleRate));
  // An average of -20 dB with an end at -50 dB gives 30; a value near 0 means the clip stops about
  // as loud as it is overall.
  levels.endDropDb = levels.averageDb - PowerDb(samples.subspan(end - window, window));
  return levels;
}

std::string IndexText(std::vector<IndexEntry> entries) {
  // The vector is passed by value, so sorting leaves the caller's order alone.
  std::sort(entries.begin(), entries.end(), [](const IndexEntry& a, const IndexEntry& b) { return a.name < b.name; });
  std::string text = "# clip<TAB>seconds<TAB>file under the asset folder; written at build time\n";
  char seconds[32];
  for (const IndexEntry& e : entries) {
    std::snprintf(seconds, sizeof seconds, "%.6f", e.seconds);
    text += e.name + "\t" + seconds + "\t" + e.file + "\n";
  }
  return text;
}

}  // namespace Kinnoli::Clips
