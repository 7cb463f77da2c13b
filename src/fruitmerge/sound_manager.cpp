// SPDX-License-Identifier: GPL-3.0-or-later
#include "fruitmerge/sound_manager.h"

#include "platform/core/engine.h"
#include "platform/services/prefs.h"
#include "platform/core/scene.h"

namespace Kinnoli {

// Stores the two mute switches, plays sounds by name and changes scenes behind a fading cover.
// Settings writes only to the preference store, and SoundManager reads it just once, in Init, so a
// later change has to be given to both. SceneChanger's tween sets only an opacity value;
// OnLateFrame copies that to the cover image while the tween plays.
bool Settings::SEMute() { return Prefs::GetInt(SEMuteKey, 0) == 1; }
void Settings::SetSEMute(bool mute) {
  Prefs::SetInt(SEMuteKey, mute ? 1 : 0);
  Prefs::Save();
}
bool Settings::BGMMute() { return Prefs::GetInt(BGMMuteKey, 0) == 1; }
void Settings::SetBGMMute(bool mute) {
  Prefs::SetInt(BGMMuteKey, mute ? 1 : 0);
  Prefs::Save();
}

void SoundManager::Init() {
  _seSource = owner().Add<AudioSource>();
  _bgmSource = owner().Add<AudioSource>();
  _bgmSource->loop = true;
  _seSource->mute = Settings::SEMute();
  _bgmSource->mute = Settings::BGMMute();
  // When a name is listed twice, the later clip replaces the earlier one.
  for (const NameAudioClipPair& p : _nameAudioClipPairs) _nameToAudioClip[p.Name()] = p.AudioClip();
}

ClipRef SoundManager::GetAudioClipByName(const std::string& name) const {
  auto it = _nameToAudioClip.find(name);
  return it == _nameToAudioClip.end() ? nullptr : it->second;
}

void SoundManager::PlaySE(const std::string& name) {
  if (ClipRef clip = GetAudioClipByName(name); clip && _seSource) _seSource->PlayOneShot(clip);
}

void SoundManager::PlayBGM(const std::string& name) {
  if (ClipRef clip = GetAudioClipByName(name); clip && _bgmSource) _bgmSource->clip = clip;
}

void SoundManager::SetSEMute(bool mute) {
  if (_seSource) _seSource->mute = mute;
}
void SoundManager::SetBGMMute(bool mute) {
  if (_bgmSource) _bgmSource->mute = mute;
}

// ---------------------------------------------------------------- scene changer

namespace {
constexpr int kCoverOrder = 10000;  // above every scene and widget
}

void SceneChanger::Init() {
  SceneObject& cover = owner().CreateChild("Cover");
  auto* image = cover.Add<Image>();
  image->sortingOrder = kCoverOrder;
  image->color = {_fadeColor.r, _fadeColor.g, _fadeColor.b, 0};
  image->enabled = false;
  _cover = image;
}

void SceneChanger::ChangeScene(const std::string& sceneName) {
  if (_tween.playing()) return;
  const float half = _fadeDuration * 0.5f;
  Sequence seq;
  seq.Then(TweenSpec::Float(0, 1, half, Ease::Smooth, [this](float a) { _alpha = a; }));
  // Runs between the two fades, with the cover fully opaque; at the default 0.5 s each fade lasts
  // 0.25 s. The tween is played on this component's own object, which is kept across scene loads,
  // so the second fade can go on in the new scene.
  seq.ThenCall([sceneName] { SceneLoader::Load(sceneName); });
  seq.Then(TweenSpec::Float(1, 0, half, Ease::Smooth, [this](float a) { _alpha = a; }));
  _tween = Play(&owner(), seq.Build());
}

void SceneChanger::OnLateFrame() {
  // The cover spans whatever the camera shows this frame.
  Image* cover = _cover.Get();
  if (!cover) return;
  cover->enabled = _tween.playing();
  if (!cover->enabled) return;
  cover->color = {_fadeColor.r, _fadeColor.g, _fadeColor.b, _alpha};
  Camera* cam = MainCamera();
  Vec3 c = cam ? cam->transform().position() : Vec3{};
  // The orthographic size is half the visible height: 5 on a 1600 by 800 screen gives h = 10 and w
  // = 20. The extra unit added to the cover's size reaches half a unit past each edge.
  float h = 2 * (cam ? cam->orthographicSize : 5);
  const Engine& e = engine();
  float w = h * static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight());
  cover->transform().SetPosition({c.x, c.y, 0});
  cover->size = {w + 1, h + 1};
}

}  // namespace Kinnoli
