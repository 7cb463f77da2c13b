#include "scenes/content.h"

#include <iterator>

#include "platform/audio.h"
#include "platform/render.h"
#include "stickers/egg_button.h"

namespace Kinnoli::Scenes {
namespace {

constexpr Animal kAnimals[] = {
    {"duck", "Duck", "🦆", 1.1f},        {"frog", "Frog", "🐸", 1.0f},
    {"pig", "Pig", "🐷", 1.2f},          {"cow", "Cow", "🐮", 1.5f},
    {"chick", "Chick", "🐤", 1.0f},      {"cat", "Cat", "🐱", 1.1f},
    {"dog", "Dog", "🐶", 1.2f},          {"sheep", "Sheep", "🐑", 1.4f},
    {"horse", "Horse", "🐴", 1.6f},      {"rabbit", "Rabbit", "🐰", 1.0f},
    {"lion", "Lion", "🦁", 1.5f},        {"elephant", "Elephant", "🐘", 1.6f},
    {"monkey", "Monkey", "🐵", 1.3f},    {"bear", "Bear", "🐻", 1.4f},
    {"penguin", "Penguin", "🐧", 1.1f},  {"owl", "Owl", "🦉", 1.3f},
    {"turtle", "Turtle", "🐢", 1.0f},    {"goat", "Goat", "🐐", 1.3f},
    {"rooster", "Rooster", "🐓", 1.5f},  {"mouse", "Mouse", "🐭", 1.0f},
};

// Single code points only (no joiners or variation selectors), so every renderer draws them alike.
constexpr const char* kStickers[] = {
    // animals
    "🐶", "🐱", "🐭", "🐹", "🐰", "🦊", "🐻", "🐼", "🐨", "🦁", "🐮", "🐷", "🐸", "🐵", "🐧", "🐤",
    "🦆", "🦉", "🐢", "🐠", "🐳", "🦋", "🐞", "🦄",
    // fruits
    "🍎", "🍌", "🍇", "🍓", "🍉", "🍊", "🍍", "🍒", "🍑", "🥝", "🍐", "🥥",
    // vehicles
    "🚗", "🚌", "🚒", "🚓", "🚜", "🚂", "🚀", "🚁", "⛵", "🚲", "🛵", "🚑",
    // toys
    "🧸", "🪁", "🎈", "🪀", "🧩", "🎨", "🥁", "🎺", "⚽", "🏀", "🎁", "🎠",
    // food
    "🍰", "🧁", "🍩", "🍪", "🍦", "🥕", "🌽", "🥐",
    // nature
    "🌻", "🌈", "🌞", "⭐", "🍄", "🌷",
};
static_assert(std::size(kStickers) == EggButton::kStickerCount, "one picture per sticker");

void RegisterClip(const std::string& name, float seconds) {
  if (!AudioClips::Has(name)) AudioClips::Register(name, seconds);
}

}  // namespace

std::span<const Animal> Animals() { return kAnimals; }

const Animal* FindAnimal(std::string_view key) {
  for (const Animal& a : kAnimals)
    if (key == a.key) return &a;
  return nullptr;
}

std::string AnimalSoundClip(const Animal& animal) { return std::string("sfx/animal/") + animal.key; }
std::string AnimalNamePhrase(const Animal& animal) { return std::string("animal_") + animal.key; }

std::span<const char* const> StickerPictures() { return kStickers; }

void RegisterContent() {
  for (size_t i = 0; i < std::size(kStickers); ++i) {
    std::string path = EggButton::StickerPath(static_cast<int>(i));
    if (!SpriteResources::LoadSprite(path)) SpriteResources::RegisterSprite(path, SpriteImage{path, kStickers[i], kStickerSize});
  }

  RegisterClip(Clip::Pop, 0.25f);
  RegisterClip(Clip::Oo, 0.6f);
  RegisterClip(Clip::Honk, 0.9f);
  RegisterClip(Clip::Splash, 0.7f);
  RegisterClip(Clip::Crack, 0.8f);
  RegisterClip(Clip::Click, 0.12f);

  constexpr float kSyllable[kJingleSyllables] = {0.4f, 0.35f, 0.45f};
  for (int i = 0; i < kJingleSyllables; ++i) RegisterClip("voice/en/jingle_" + std::to_string(i), kSyllable[i]);
  constexpr float kPraise[kPraisePhrases] = {1.0f, 1.2f, 1.1f, 1.4f};
  for (int i = 0; i < kPraisePhrases; ++i) RegisterClip("voice/en/praise_" + std::to_string(i), kPraise[i]);
  constexpr float kTrack[kMusicTracks] = {72, 84, 66};
  for (int i = 0; i < kMusicTracks; ++i) RegisterClip("music/track_" + std::to_string(i), kTrack[i]);

  for (const Animal& a : kAnimals) {
    RegisterClip(AnimalSoundClip(a), a.soundSeconds);
    RegisterClip("voice/en/" + AnimalNamePhrase(a), 0.8f);
  }
}

}  // namespace Kinnoli::Scenes
