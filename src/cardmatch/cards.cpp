// SPDX-License-Identifier: GPL-3.0-or-later
#include "cardmatch/cards.h"

#include <cmath>

#include "app/wait_system.h"
#include "cardmatch/win_card_match.h"
#include "minigames/pieces/draggable.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {
namespace {
constexpr const char* kTag = "[CardMatchSystem] ";
}  // namespace

// ------------------------------------------------------------------ the card being dragged

void CardMatchSystem::OnBegin() {
  resetPosition = transform().localPosition;
  // The name is copied once here; ChooseNameClip later picks the spoken family from this copy, not
  // from whichever scene is active by then.
  sceneName = SceneLoader::Active().name;
  if (!correctForm) Log::Warning("[CardMatchSystem] correctForm belum di-assign di Inspector!");
}

void CardMatchSystem::OnLifted() { SetFaceOrders(kLiftedOrder); }

void CardMatchSystem::OnDropped() {
  Log::Info(std::string(kTag) + "Kartu dilepas; target " + (correctForm ? correctForm->name : "(kosong)") +
            ", scene " + sceneName);
  if (OnTarget(kTolerance))
    Snap();
  else
    Reject();
}

// Runs only once OnTarget has accepted the drop, and relies on that: correctForm is read below
// with no null test of its own. A missing "Stars" or win handler costs just the burst or the
// points; the card still settles.
void CardMatchSystem::Snap() {
  GlideOntoTarget(0.5f, Ease::Bounce);
  PlayAudioIfFound("Pop");
  if (SceneObject* stars = SceneObject::FindByName("Stars"))
    Piece::BurstAt(stars, correctForm->transform.position());
  else
    Log::Warning("[CardMatchSystem] Stars object tidak ditemukan.");
  // PlayGreat waits a frame before it looks for the voice, so the name starts after "Pop" has been
  // asked to play.
  StartRoutine(PlayGreat());
  SceneObject* handler = SceneObject::FindByName("Win Card Match Handler");
  auto* win = handler ? handler->Get<WinCardMatch>() : nullptr;
  if (win) win->AddPoints();
  else Log::Warning("[CardMatchSystem] Win Card Match Handler tidak ditemukan.");
  SettleTarget();
  ScaleBack(1);
  SetFaceOrders(kPlacedOrder);
  DisableCollider();
}

// Unlike the shared wrong drop, the card keeps its size until it goes back.
void CardMatchSystem::Reject() {
  Trigger("FalseShake");
  SetSpriteColor(Piece::kWrongTint);
  PlayAudioIfFound("Oo");
  // The wrong tint set above stays on for the whole delay, until BackToPosition puts the card's
  // colour back.
  WaitSystem::Wait(this, Piece::kReturnDelay, [this] { BackToPosition(); });
}

void CardMatchSystem::BackToPosition() {
  SetSpriteColor(kCardColour);
  BounceHome();
  ScaleBack(1);
  SetFaceOrders(kLiftedOrder);
}

// The four layers take consecutive orders. Held, they are 29, 28, 27 and 26 (trail); placed, 25,
// 24, 23 and 22. Even the trail of a held card therefore sorts above the picture of a placed one,
// which holds only while the two constants stay at least four apart.
void CardMatchSystem::SetFaceOrders(int picture) {
  SafeSetSorting("Front/Picture", picture);
  SafeSetSorting("Front/Square", picture - 1);
  SafeSetSorting("Front/Solid", picture - 2);
  if (auto* trail = Piece::TrailOf(owner())) trail->sortingOrder = picture - 3;
}

Routine CardMatchSystem::PlayGreat() {
  co_await NextFrame();
  ChooseNameClip();
}

// The scene name must match a table entry exactly: "Card Match 5" is in the second family and
// plays the transport name, while "Card Match 10" matches nothing and only logs a warning.
void CardMatchSystem::ChooseNameClip() {
  struct Family {
    const char* scenes[3];
    void (CardMatchSystem::*play)();
  };
  static constexpr Family kFamilies[] = {
      {{"Card Match 1", "Card Match 2", "Card Match 3"}, &CardMatchSystem::PlayAnimalName},
      {{"Card Match 4", "Card Match 5", "Card Match 6"}, &CardMatchSystem::PlayTransportName},
      {{"Card Match 7", "Card Match 8", "Card Match 9"}, &CardMatchSystem::PlayFruitName},
  };
  for (const Family& f : kFamilies)
    for (const char* scene : f.scenes)
      if (sceneName == scene) {
        (this->*f.play)();
        return;
      }
  Log::Warning(std::string(kTag) + "Scene " + sceneName + " tidak dikenali, nama kartu tidak diputar.");
}

void CardMatchSystem::PlayAnimalName() { PlayLocalizedClip("AnimalName(Clone)"); }
void CardMatchSystem::PlayTransportName() { PlayLocalizedClip("TransportName"); }
void CardMatchSystem::PlayFruitName() { PlayLocalizedClip("FruitName"); }

// An object that is missing and one without a LocalizedAudioChanger end in the same warning.
void CardMatchSystem::PlayLocalizedClip(const std::string& objectName) {
  SceneObject* o = SceneObject::FindByName(objectName);
  auto* voice = o ? o->Get<LocalizedAudioChanger>() : nullptr;
  if (!voice) {
    Log::Warning(std::string(kTag) + objectName + " tidak ditemukan.");
    return;
  }
  voice->PlayThisClip(NameClipNumber);
}

void CardMatchSystem::PlayAudioIfFound(const std::string& name) {
  SceneObject* o = SceneObject::FindByName(name);
  if (!o) {
    Log::Warning(std::string(kTag) + "Audio " + name + " tidak ditemukan.");
    return;
  }
  if (auto* src = o->Get<AudioSource>()) src->Play();
}

// A missing child is logged, but a child that has no Sprite is passed over silently.
void CardMatchSystem::SafeSetSorting(const std::string& childPath, int order) {
  SceneObject* child = owner().FindChild(childPath);
  if (!child) {
    Log::Warning(std::string(kTag) + "Child path '" + childPath + "' tidak ditemukan.");
    return;
  }
  if (auto* sprite = child->Get<Sprite>()) sprite->sortingOrder = order;
}

// ------------------------------------------------------------------ the faces and the turn

void FlippingCard::OnBegin() {
  if (!cardBack) cardBack = owner().FindChild("Back");
  if (!cardFront) cardFront = owner().FindChild("Front");
  // Must follow the lookups above, as Flip skips a face that is unset. With cardBackIsActive at
  // its default of false, this call shows the back, hides the front and leaves the flag true.
  Flip();
  // Half a turn about the vertical axis is a mirror image: the picture reads right once the card has turned.
  if (SceneObject* picture = owner().FindChild("Front/Picture")) {
    Vec3& s = picture->transform.localScale;
    // Forcing the sign, not toggling it, keeps the picture mirrored even if its scale was already
    // negative. At 180 degrees the front's own x scale is -1, and the two negatives cancel.
    s.x = -std::fabs(s.x);
  }
}

// Applied every frame, so a change to BackCardOrderSortNumber shows without a further call.
void FlippingCard::OnFrame() { SetBackCardOrder(); }

void FlippingCard::SetBackCardOrder() {
  if (!cardBack) return;
  if (SceneObject* solid = cardBack->FindChild("Solid"))
    if (auto* sprite = solid->Get<Sprite>()) sprite->sortingOrder = BackCardOrderSortNumber;
}

void FlippingCard::Flip() {
  const bool showFront = cardBackIsActive;
  if (cardBack) cardBack->SetActive(!showFront);
  if (cardFront) cardFront->SetActive(showFront);
  cardBackIsActive = !showFront;
}

void FlippingCard::StartFlip() { StartRoutine(CalculateFlip()); }

Routine FlippingCard::CalculateFlip() {
  // The angle takes 19 values, one per frame, so the turn's length depends on the frame rate.
  // kTurnStep must divide 90: a step of 20 would go from 80 to 100 and the faces would never swap.
  for (int angle = 0; angle <= 180; angle += kTurnStep) {
    SetTurn(static_cast<float>(angle));
    // At 90 degrees the width is practically zero, so the swap happens while the card is edge-on.
    if (angle == 90) Flip();
    co_await NextFrame();
  }
}

void FlippingCard::SetTurn(float degrees) {
  turn_ = degrees;
  const float width = std::cos(degrees * kDegToRad);
  // Both faces are scaled, the hidden one too, so the incoming face already has the right width at
  // the swap. The x scale is replaced, not multiplied: 60 degrees gives 0.5 and 120 gives -0.5,
  // whatever it was before.
  for (SceneObject* face : {cardFront.Get(), cardBack.Get()})
    if (face) face->transform.localScale.x = width;
}

// ------------------------------------------------------------------ the bound sound

void CardSound::PlaySound() {
  // Looked up again on each call, replacing any source bound to Great beforehand.
  Great = Get<AudioSource>();
  if (!Great) {
    Log::Warning("CardSound: no audio source on " + owner().name + ".");
    return;
  }
  Great->clip = AnimalSound;
  Great->PlayOneShot(AnimalSound);
}

void CardSound::PlayAnimalName() {
  auto* voice = SoundObject ? SoundObject->Get<LocalizedAudioChanger>() : nullptr;
  if (!voice) {
    Log::Warning("CardSound: SoundObject has no localized voice.");
    return;
  }
  voice->PlayThisClip(NameClipNumber);
}

}  // namespace Kinnoli
