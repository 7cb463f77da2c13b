// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/content.h"

#include <iterator>

#include "platform/media/audio.h"
#include "platform/services/locale.h"
#include "platform/core/render.h"
#include "stickers/egg_button.h"

namespace Kinnoli::Scenes {
namespace {

// Keys must be unique, because both lookups return the first match. The order carries meaning
// twice: GalleryAnimals() takes the front of the table, and the drag-and-drop scene stores an
// animal's index as its name clip number. A row inserted in the middle would shift each number
// after it.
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
    // the galleries show the twenty above; the habitat games use these as well
    {"giraffe", "Giraffe", "🦒", 1.2f},  {"zebra", "Zebra", "🦓", 1.3f},
    {"hippo", "Hippo", "🦛", 1.5f},      {"crocodile", "Crocodile", "🐊", 1.4f},
    {"rhino", "Rhino", "🦏", 1.5f},      {"tiger", "Tiger", "🐯", 1.5f},
    {"fish", "Fish", "🐟", 1.0f},        {"octopus", "Octopus", "🐙", 1.1f},
    {"whale", "Whale", "🐳", 1.8f},      {"dolphin", "Dolphin", "🐬", 1.2f},
    {"crab", "Crab", "🦀", 1.0f},        {"shark", "Shark", "🦈", 1.3f},
    {"seal", "Seal", "🦭", 1.2f},        {"bird", "Bird", "🐦", 1.0f},
    {"parrot", "Parrot", "🦜", 1.2f},    {"bee", "Bee", "🐝", 1.0f},
    {"butterfly", "Butterfly", "🦋", 1.0f}, {"eagle", "Eagle", "🦅", 1.3f},
    {"ladybug", "Ladybug", "🐞", 1.0f},  {"flamingo", "Flamingo", "🦩", 1.2f},
    {"chicken", "Chicken", "🐔", 1.2f},  {"turkey", "Turkey", "🦃", 1.3f},
    {"fox", "Fox", "🦊", 1.2f},          {"panda", "Panda", "🐼", 1.3f},
    {"koala", "Koala", "🐨", 1.2f},      {"hamster", "Hamster", "🐹", 1.0f},
};
// Counts rows from the front: mouse, at index 19, is the last gallery animal and giraffe, at 20,
// the first one outside. It must not exceed the table's length, since span::first requires that
// many elements.
constexpr size_t kGalleryAnimals = 20;

// The phrase is also the tail of a clip name: RegisterContent turns "vehicle_car" into
// "voice/en/vehicle_car". A changed phrase therefore needs its recordings renamed too.
constexpr Thing kVehicles[] = {
    {"vehicle_car", "Car", "🚗"},           {"vehicle_bus", "Bus", "🚌"},
    {"vehicle_truck", "Truck", "🚚"},       {"vehicle_train", "Train", "🚂"},
    {"vehicle_airplane", "Airplane", "✈"},  {"vehicle_boat", "Boat", "⛵"},
    {"vehicle_bicycle", "Bicycle", "🚲"},   {"vehicle_motorcycle", "Motorcycle", "🏍"},
    {"vehicle_helicopter", "Helicopter", "🚁"}, {"vehicle_rocket", "Rocket", "🚀"},
    {"vehicle_tractor", "Tractor", "🚜"},   {"vehicle_ambulance", "Ambulance", "🚑"},
    {"vehicle_fire_truck", "Fire Truck", "🚒"}, {"vehicle_police_car", "Police Car", "🚓"},
    {"vehicle_taxi", "Taxi", "🚕"},         {"vehicle_ship", "Ship", "🚢"},
    {"vehicle_submarine", "Submarine", "🛥"}, {"vehicle_scooter", "Scooter", "🛵"},
};

// Some fruits appear again in kFoods with the same name and picture. The prefix keeps them apart:
// "fruit_banana" and "food_banana" are two phrases with two clips.
constexpr Thing kFruits[] = {
    {"fruit_apple", "Apple", "🍎"},         {"fruit_banana", "Banana", "🍌"},
    {"fruit_orange", "Orange", "🍊"},       {"fruit_grapes", "Grapes", "🍇"},
    {"fruit_strawberry", "Strawberry", "🍓"}, {"fruit_watermelon", "Watermelon", "🍉"},
    {"fruit_pear", "Pear", "🍐"},           {"fruit_cherry", "Cherry", "🍒"},
    {"fruit_pineapple", "Pineapple", "🍍"}, {"fruit_mango", "Mango", "🥭"},
    {"fruit_lemon", "Lemon", "🍋"},         {"fruit_peach", "Peach", "🍑"},
    {"fruit_kiwi", "Kiwi", "🥝"},           {"fruit_coconut", "Coconut", "🥥"},
    {"fruit_blueberries", "Blueberries", "🫐"}, {"fruit_melon", "Melon", "🍈"},
};

// The cooking levels refer to these rows by phrase. If a phrase is changed here but not there,
// BuildCooking logs an error and leaves that vegetable out.
constexpr Thing kVegetables[] = {
    {"vegetable_carrot", "Carrot", "🥕"},     {"vegetable_tomato", "Tomato", "🍅"},
    {"vegetable_corn", "Corn", "🌽"},         {"vegetable_potato", "Potato", "🥔"},
    {"vegetable_broccoli", "Broccoli", "🥦"}, {"vegetable_cucumber", "Cucumber", "🥒"},
    {"vegetable_eggplant", "Eggplant", "🍆"}, {"vegetable_pepper", "Pepper", "🫑"},
    {"vegetable_onion", "Onion", "🧅"},       {"vegetable_garlic", "Garlic", "🧄"},
    {"vegetable_mushroom", "Mushroom", "🍄"}, {"vegetable_lettuce", "Lettuce", "🥬"},
    {"vegetable_avocado", "Avocado", "🥑"},   {"vegetable_sweet_potato", "Sweet Potato", "🍠"},
};

constexpr Thing kToys[] = {
    {"toy_teddy_bear", "Teddy Bear", "🧸"}, {"toy_ball", "Ball", "⚽"},
    {"toy_basketball", "Basketball", "🏀"}, {"toy_kite", "Kite", "🪁"},
    {"toy_yo_yo", "Yo-yo", "🪀"},           {"toy_balloon", "Balloon", "🎈"},
    {"toy_drum", "Drum", "🥁"},             {"toy_trumpet", "Trumpet", "🎺"},
    {"toy_robot", "Robot", "🤖"},           {"toy_nesting_doll", "Nesting Doll", "🪆"},
    {"toy_puzzle", "Puzzle", "🧩"},         {"toy_guitar", "Guitar", "🎸"},
    {"toy_dice", "Dice", "🎲"},             {"toy_rocking_horse", "Rocking Horse", "🎠"},
};

constexpr Thing kFoods[] = {
    {"food_banana", "Banana", "🍌"},   {"food_carrot", "Carrot", "🥕"},
    {"food_fish", "Fish", "🐟"},       {"food_bone", "Bone", "🦴"},
    {"food_grass", "Grass", "🌾"},     {"food_corn", "Corn", "🌽"},
    {"food_honey", "Honey", "🍯"},     {"food_cheese", "Cheese", "🧀"},
    {"food_leaves", "Leaves", "🍃"},   {"food_flower", "Flower", "🌸"},
    {"food_worm", "Worm", "🪱"},       {"food_milk", "Milk", "🍼"},
    {"food_watermelon", "Watermelon", "🍉"}, {"food_peanuts", "Peanuts", "🥜"},
    {"food_shrimp", "Shrimp", "🦐"},   {"food_meat", "Meat", "🍖"},
    {"food_apple", "Apple", "🍎"},     {"food_seeds", "Seeds", "🌻"},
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
// RegisterContent asks EggButton for one path per picture, so both sides must agree on the count.
// Adding or removing a picture without changing kStickerCount stops the build here.
static_assert(std::size(kStickers) == EggButton::kStickerCount, "one picture per sticker");

// The first registration of a name wins. A later call with a different length changes nothing, so
// a clip registered before RegisterContent keeps its own length.
void RegisterClip(const std::string& name, float seconds) {
  if (!AudioClips::Has(name)) AudioClips::Register(name, seconds);
}

}  // namespace

// The spans returned here and below look straight into the constexpr tables. Nothing is copied,
// and pointers to the rows stay valid for the whole run.
std::span<const Animal> Animals() { return kAnimals; }
std::span<const Animal> GalleryAnimals() { return std::span<const Animal>(kAnimals).first(kGalleryAnimals); }
std::span<const Thing> Vehicles() { return kVehicles; }
std::span<const Thing> Fruits() { return kFruits; }
std::span<const Thing> Vegetables() { return kVegetables; }
std::span<const Thing> Toys() { return kToys; }
std::span<const Thing> Foods() { return kFoods; }

// Comparing through string_view compares the characters; two const char* pointers would compare
// addresses instead. The result points into the array behind the span, so it may outlive the span
// itself but not that array.
const Thing* FindThing(std::span<const Thing> table, std::string_view phrase) {
  for (const Thing& t : table)
    if (phrase == t.phrase) return &t;
  return nullptr;
}

// The index belongs to the table passed in, not to the whole list: "giraffe" is 20 in Animals()
// but -1 in GalleryAnimals(). Callers must use the number with the same table.
int IndexOf(std::span<const Animal> table, std::string_view key) {
  for (size_t i = 0; i < table.size(); ++i)
    if (key == table[i].key) return static_cast<int>(i);
  return -1;
}

// Searches the full table, so it also finds animals that the galleries leave out.
const Animal* FindAnimal(std::string_view key) {
  for (const Animal& a : kAnimals)
    if (key == a.key) return &a;
  return nullptr;
}

std::string AnimalCallPhrase(const Animal& animal) { return std::string("call_") + animal.key; }
// Passes the bare phrase, such as "call_cow", without a locale folder. The English entry it can
// fall back on is "voice/en/call_cow", which RegisterContent adds, so that has to run before calls
// are resolved.
ClipRef AnimalCall(const Animal& animal) { return Localization::ResolveClip(AnimalCallPhrase(animal)); }
std::string AnimalNamePhrase(const Animal& animal) { return std::string("animal_") + animal.key; }

std::span<const char* const> StickerPictures() { return kStickers; }

void RegisterContent() {
  // The position in kStickers is the sticker number handed to StickerPath. Reordering the pictures
  // would give existing numbers other pictures.
  for (size_t i = 0; i < std::size(kStickers); ++i) {
    std::string path = EggButton::StickerPath(static_cast<int>(i));
    // Loading serves as the test for presence: a path that already yields a sprite is left alone,
    // which lets this function run again without replacing anything.
    if (!SpriteResources::LoadSprite(path)) SpriteResources::RegisterSprite(path, SpriteImage{path, kStickers[i], kStickerSize});
  }

  RegisterClip(Clip::Pop, 0.25f);
  RegisterClip(Clip::Oo, 0.6f);
  RegisterClip(Clip::Honk, 0.9f);
  RegisterClip(Clip::Splash, 0.7f);
  RegisterClip(Clip::Crack, 0.8f);
  RegisterClip(Clip::Click, 0.12f);
  RegisterClip(Clip::Suction, 0.45f);

  // The constant sets the array size, so too many lengths fail to compile, but too few are
  // silently filled with 0. When kJingleSyllables is raised, add its length here too; the praise
  // and track arrays below work the same way.
  constexpr float kSyllable[kJingleSyllables] = {0.4f, 0.35f, 0.45f};
  for (int i = 0; i < kJingleSyllables; ++i) RegisterClip("voice/en/jingle_" + std::to_string(i), kSyllable[i]);
  constexpr float kPraise[kPraisePhrases] = {1.0f, 1.2f, 1.1f, 1.4f};
  for (int i = 0; i < kPraisePhrases; ++i) RegisterClip("voice/en/praise_" + std::to_string(i), kPraise[i]);
  constexpr float kTrack[kMusicTracks] = {72, 84, 66};
  for (int i = 0; i < kMusicTracks; ++i) RegisterClip("music/track_" + std::to_string(i), kTrack[i]);

  // Two clips per animal: for the cow, "voice/en/call_cow" with its own 1.5 s from the table and
  // "voice/en/animal_cow" with the 0.8 s shared by all names.
  for (const Animal& a : kAnimals) {
    RegisterClip("voice/en/" + AnimalCallPhrase(a), a.soundSeconds);
    RegisterClip("voice/en/" + AnimalNamePhrase(a), 0.8f);
  }
  // Zero is one of the 21 numbers, so the last clip is number_20.
  for (int i = 0; i < kNumberPhrases; ++i) RegisterClip("voice/en/number_" + std::to_string(i), 0.7f);
  for (const char* word : {"word_plus", "word_equals"}) RegisterClip(std::string("voice/en/") + word, 0.7f);
  // Copying a span copies only a pointer and a length, so taking each table by value is cheap. A
  // new table of things must be added to this list, or its phrases get no English clips.
  for (auto table : {Vehicles(), Fruits(), Vegetables(), Toys(), Foods()})
    for (const Thing& t : table) RegisterClip(std::string("voice/en/") + t.phrase, 0.9f);
}

}  // namespace Kinnoli::Scenes
