#include "cardmatch/cards.h"

#include <cmath>

#include "app/wait_system.h"
#include "cardmatch/win_card_match.h"
#include "minigames/pieces/draggable.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "voice/localized_audio_changer.h"

namespace Kinnoli {
namespace {
constexpr const char* kTag = "[CardMatchSystem] ";
}  // namespace

// ------------------------------------------------------------------ the card being dragged

void CardMatchSystem::OnBegin() {
  resetPosition = transform().localPosition;
  sceneName = SceneLoader::Active().name;
  if (!correctForm) Log::Warning("[CardMatchSystem] correctForm belum di-assign di Inspector!");
}

void CardMatchSystem::OnPress() {
  if (!Input::PointerPressed(0)) return;
  Lift();
}

void CardMatchSystem::OnFrame() {
  if (moving && !finish) Follow();
}

void CardMatchSystem::OnRelease() {
  moving = false;
  Log::Info(std::string(kTag) + "Kartu dilepas; target " + (correctForm ? correctForm->name : "(kosong)") +
            ", scene " + sceneName);
  if (correctForm && Piece::WithinTolerance(transform(), correctForm->transform, kTolerance))
    Snap();
  else
    Reject();
}

void CardMatchSystem::Lift() {
  Vec3 p = Piece::PointerWorld();
  startPosX = p.x - transform().localPosition.x;
  startPosY = p.y - transform().localPosition.y;
  moving = true;
  Tween::Scale(&owner(), {kLiftScale, kLiftScale, 0}, 0.2f, Ease::Smooth);
  SetFaceOrders(kLiftedOrder);
}

void CardMatchSystem::Follow() {
  Vec3 p = Piece::PointerWorld();
  Vec3& local = transform().localPosition;
  local = {p.x - startPosX, p.y - startPosY, local.z};
}

void CardMatchSystem::Snap() {
  Tween::Move(&owner(), correctForm->transform.position(), 0.5f, Ease::Bounce);
  finish = true;
  PlayAudioIfFound("Pop");
  if (SceneObject* stars = SceneObject::FindByName("Stars")) {
    if (auto* ps = stars->Get<ParticleEffect>()) ps->Play();
    stars->transform.SetPosition(correctForm->transform.position());
  } else {
    Log::Warning("[CardMatchSystem] Stars object tidak ditemukan.");
  }
  StartRoutine(PlayGreat());
  SceneObject* handler = SceneObject::FindByName("Win Card Match Handler");
  auto* win = handler ? handler->Get<WinCardMatch>() : nullptr;
  if (win) win->AddPoints();
  else Log::Warning("[CardMatchSystem] Win Card Match Handler tidak ditemukan.");
  Tween::LocalMoveAxis(correctForm.Get(), Axis::Z, 0, 1, Ease::Smooth);
  Tween::Scale(&owner(), {1, 1, 1}, 0.2f, Ease::Smooth);
  SetFaceOrders(kPlacedOrder);
  if (auto* col = Piece::ColliderOf(owner())) col->enabled = false;
}

void CardMatchSystem::Reject() {
  if (auto* anim = Piece::AnimatorOf(owner())) anim->SetTrigger("FalseShake");
  if (auto* sprite = Piece::SpriteOf(owner())) sprite->color = Piece::kWrongTint;
  PlayAudioIfFound("Oo");
  WaitSystem::Wait(this, 0.5f, [this] { BackToPosition(); });
}

void CardMatchSystem::BackToPosition() {
  if (auto* sprite = Piece::SpriteOf(owner())) sprite->color = kCardColour;
  Tween::LocalMove(&owner(), resetPosition, 0.5f, Ease::Bounce);
  Tween::Scale(&owner(), {1, 1, 1}, 0.2f, Ease::Smooth);
  SetFaceOrders(kLiftedOrder);
}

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
  Flip();
  // Half a turn about the vertical axis is a mirror image: the picture reads right once the card has turned.
  if (SceneObject* picture = owner().FindChild("Front/Picture")) {
    Vec3& s = picture->transform.localScale;
    s.x = -std::fabs(s.x);
  }
}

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
  for (int angle = 0; angle <= 180; angle += kTurnStep) {
    SetTurn(static_cast<float>(angle));
    if (angle == 90) Flip();
    co_await NextFrame();
  }
}

void FlippingCard::SetTurn(float degrees) {
  turn_ = degrees;
  const float width = std::cos(degrees * kDegToRad);
  for (SceneObject* face : {cardFront.Get(), cardBack.Get()})
    if (face) face->transform.localScale.x = width;
}

// ------------------------------------------------------------------ the bound sound

void CardSound::PlaySound() {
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
