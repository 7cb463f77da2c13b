// SPDX-License-Identifier: GPL-3.0-or-later
// The game's content tables: animals, the 74 sticker pictures, and the sound clips the scenes use.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "platform/media/audio.h"
#include "platform/core/math.h"

namespace Kinnoli::Scenes {

struct Animal {
  const char* key;      ///< clip and phrase key ("duck")
  const char* name;     ///< English name; also the piece's object name ("Duck")
  const char* emoji;    ///< its picture
  float soundSeconds;   ///< length of its call, until real clips replace the registry entry
};

/// Every animal the games use, in a stable order: an animal's index is the number of its name phrase on
/// "AnimalName(Clone)". New animals go at the end.
std::span<const Animal> Animals();
/// The first twenty animals: the ones the sound gallery and the name scene show.
std::span<const Animal> GalleryAnimals();
/// The animal with `key`, or nullptr.
const Animal* FindAnimal(std::string_view key);
/// Index of the animal with `key` in `table`, or -1.
int IndexOf(std::span<const Animal> table, std::string_view key);

/// A named picture the games speak: a vehicle, fruit, vegetable, toy or food.
struct Thing {
  const char* phrase;  ///< phrase key, spoken per locale ("vehicle_car")
  const char* name;    ///< English name; also the piece's object name ("Car")
  const char* emoji;   ///< its picture
};
/// Each table in a stable order: an entry's index is its phrase number on the game's voice object.
std::span<const Thing> Vehicles();
std::span<const Thing> Fruits();
std::span<const Thing> Vegetables();
std::span<const Thing> Toys();
std::span<const Thing> Foods();
/// The entry of `table` with `phrase`, or nullptr.
const Thing* FindThing(std::span<const Thing> table, std::string_view phrase);
/// "call_<key>": the animal's own call ("Moo!", "Meuh !", "モー！"), a phrase resolved per locale.
std::string AnimalCallPhrase(const Animal& animal);
/// The animal's call in the selected locale (English when that locale has none); nullptr with a warning
/// when neither has it.
ClipRef AnimalCall(const Animal& animal);
/// "animal_<key>": the spoken name, a phrase resolved per locale.
std::string AnimalNamePhrase(const Animal& animal);

/// Sticker pictures by sticker number (0..73), all distinct.
std::span<const char* const> StickerPictures();
/// Size a sticker is drawn at, world units at scale 1.
inline constexpr Vec2 kStickerSize{1.6f, 1.6f};

/// Clip names the scenes refer to directly.
namespace Clip {
inline constexpr const char* Pop = "sfx/pop";
inline constexpr const char* Oo = "sfx/oo";
inline constexpr const char* Honk = "sfx/honk";
inline constexpr const char* Splash = "sfx/splash";
inline constexpr const char* Crack = "sfx/crack";
inline constexpr const char* Click = "sfx/click";
inline constexpr const char* Suction = "sfx/suction";
}  // namespace Clip
inline constexpr int kJingleSyllables = 3;  ///< "voice/en/jingle_0..2": Kin-no-li
inline constexpr int kPraisePhrases = 4;    ///< "praise_0..3"
inline constexpr int kMusicTracks = 3;      ///< "music/track_0..2"
inline constexpr int kNumberPhrases = 21;   ///< "number_0..20", then "word_plus" and "word_equals"

/// Registers the sticker sprites and every clip above with placeholder lengths. Entries already present
/// (a backend that registered real files first) are kept. Safe to call more than once.
void RegisterContent();

}  // namespace Kinnoli::Scenes
