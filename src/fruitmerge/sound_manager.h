// SPDX-License-Identifier: GPL-3.0-or-later
// The fruit game's single-instance helpers that outlive a retry: its sound player and its fading scene
// changer; and its two mute settings.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/media/audio.h"
#include "platform/core/object.h"
#include "platform/core/render.h"
#include "platform/core/ui.h"
#include "platform/core/tween.h"

namespace Kinnoli {

/// One instance of T for the whole run: the first one made keeps itself across scene loads, later ones
/// (the copy in a reloaded scene) destroy themselves.
template <class T>
class SingletonComponent : public Component {
 public:
  static T* Instance() { return _instance.Get(); }
  virtual void Init() {}

  void OnCreate() override {
    if (!_instance) {
      _instance = Ref<T>(SceneObject::FindFirst<T>());
      if (_instance.Get() == static_cast<T*>(this)) {
        KeepAcrossScenes(&owner());
        Init();
        return;
      }
      _instance = nullptr;
    }
    Destroy(&owner());
  }

 private:
  static inline Ref<T> _instance;
};

struct NameAudioClipPair {
  std::string _name = "NoNameYet";
  ClipRef _audioClip;
  const std::string& Name() const { return _name; }
  const ClipRef& AudioClip() const { return _audioClip; }
};

/// The two mute switches, kept in the preference store.
class Settings {
 public:
  static constexpr const char* SEMuteKey = "se-mute";
  static constexpr const char* BGMMuteKey = "bgm-mute";
  static bool SEMute();
  static void SetSEMute(bool mute);
  static bool BGMMute();
  static void SetBGMMute(bool mute);
};

class SoundManager : public SingletonComponent<SoundManager> {
 public:
  std::vector<NameAudioClipPair> _nameAudioClipPairs;

  void Init() override;
  /// Plays the named effect once, over any other; an unknown name plays nothing.
  void PlaySE(const std::string& name);
  /// Makes the named clip the music source's; it does not start it.
  void PlayBGM(const std::string& name);
  bool BGMPlaying() const { return _bgmSource && _bgmSource->isPlaying(); }
  bool SEMute() const { return _seSource && _seSource->mute; }
  void SetSEMute(bool mute);
  bool BGMMute() const { return _bgmSource && _bgmSource->mute; }
  void SetBGMMute(bool mute);
  AudioSource* seSource() const { return _seSource.Get(); }
  AudioSource* bgmSource() const { return _bgmSource.Get(); }

 private:
  ClipRef GetAudioClipByName(const std::string& name) const;
  std::map<std::string, ClipRef> _nameToAudioClip;
  Ref<AudioSource> _seSource;
  Ref<AudioSource> _bgmSource;
};

/// Fades the screen to a colour, loads a scene, and fades back; calls during a fade are ignored.
class SceneChanger : public SingletonComponent<SceneChanger> {
 public:
  Color _fadeColor{0, 0, 0, 1};
  float _fadeDuration = 0.5f;

  void Init() override;
  void ChangeScene(const std::string& sceneName);
  float alpha() const { return _alpha; }
  bool fading() const { return _tween.playing(); }
  void OnLateFrame() override;

 private:
  float _alpha = 0;
  TweenHandle _tween;
  Ref<Image> _cover;  // the full-screen tint, drawn over everything while fading
};

}  // namespace Kinnoli
