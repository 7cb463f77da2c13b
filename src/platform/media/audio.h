// SPDX-License-Identifier: GPL-3.0-or-later
// Audio clips and sources. The backend makes them heard; the headless one records what was played.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace Kinnoli {

/// A sound. `name` is also the asset it is loaded from ("sfx/pop", "voice/en/praise_0").
struct AudioClip {
  std::string name;
  float length = 0;  ///< seconds
  std::string path;  ///< the file a backend plays, empty for clips known by name only
};
using ClipRef = std::shared_ptr<const AudioClip>;

/// Known clips by name. A backend registers real files with their lengths; scenes look clips up here.
class AudioClips {
 public:
  static void Register(const std::string& name, float length);
  /// A clip backed by a sound file; replaces an earlier registration of the same name.
  static void RegisterFile(const std::string& name, float length, const std::string& path);
  /// The clip, or nullptr with a warning naming it.
  static ClipRef Get(const std::string& name);
  static bool Has(const std::string& name);
  /// Names of the registered clips that begin with `prefix`, sorted.
  static std::vector<std::string> Names(std::string_view prefix);
  static void Clear();
};

class AudioSource : public Component {
 public:
  ClipRef clip;
  float volume = 1;
  bool loop = false;
  /// A muted source plays on in silence: nothing reaches the speakers or the trace.
  bool mute = false;
  /// Plays `clip` from its start; a second Play restarts it. No clip, disabled or inactive: nothing sounds.
  void Play();
  /// Plays `c` over whatever is playing; one-shots overlap and do not change `clip`.
  void PlayOneShot(const ClipRef& c, float volumeScale = 1);
  void Stop();
  bool isPlaying() const;

 private:
  double playingUntil_ = -1;
};

/// The family's loudness for each kind of sound, and a mute for one run. Sounds of a group that is off (or
/// all sounds while muted) still play, silently: they are not traced, and turning the group up makes the
/// ones still playing heard at once.
class SoundLevels {
 public:
  enum class Group { Music, Voices, Effects };
  enum class Level { Off, Low, Medium, High };
  /// "music/..." is music, "voice/..." a voice, anything else a sound effect.
  static Group GroupOf(std::string_view clipName);
  static void Set(Group group, Level level);
  static Level Get(Group group);  ///< High until set
  static void SetMuted(bool on);
  static bool muted();
  /// The factor on a sound's volume: 0 when its group is off or the run is muted.
  static float Gain(Group group);
  /// Everything High, not muted (a new run: tests).
  static void Reset();
};

/// Where played sounds go. The headless backend traces them; a window backend mixes them.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// `volume` is the source's volume (times a one-shot's scale); the backend applies SoundLevels itself, so
  /// a change of level reaches sounds already playing.
  virtual void Play(AudioSource& source, const AudioClip& clip, bool oneShot, float volume) = 0;
  virtual void Stop(AudioSource& source) = 0;
  virtual void SetVolume(AudioSource& source, float volume) = 0;
};

}  // namespace Kinnoli
