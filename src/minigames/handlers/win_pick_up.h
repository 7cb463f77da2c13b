// The pick-up scene's win handler: three trucks layered apart, nine parcels in batches of three, fresh
// trucks after each full round, a star per round and the egg after the last.
#pragma once
#include <array>

#include "platform/object.h"
#include "platform/routine.h"

namespace Kinnoli {

class WinPickUp : public Component {
 public:
  /// Base sprite order of a loaded parcel (each parcel adds its own); 2 from the first point on.
  static inline int WinOrder = 0;
  int currentPoints = 0;  ///< read by each parcel when it starts
  Ref<SceneObject> Win;
  Ref<SceneObject> PecahTelur;
  std::array<Ref<SceneObject>, 3> PickUp;  ///< PickUp1..PickUp3; each truck's parent is what is renewed
  std::array<Ref<SceneObject>, 9> Paket;   ///< Paket1..Paket9: three batches, inactive until they grow

  static constexpr int kLastPoint = 9;
  static constexpr float kRenewX = 4.89f;

  void OnBegin() override;
  void AddPoints();
  /// For scenes to bind: waits `seconds` of game time, then celebrates.
  Routine BeforeWin(float seconds);

  /// Layers a truck's parts from `addOrder` up (bands 3..10 plus the offset); stops, logged, at the
  /// first missing part.
  static void PickUpOrder(const Ref<SceneObject>& pickUp, int addOrder);

 private:
  void UpdatePoint();
  Routine Paket123Grow();
  /// The trucks renewed one by one, then batch `batch` (1 or 2) grows.
  Routine PaketGrowAfterRenewal(int batch);
  Ref<SceneObject> TruckParent(int truck) const;
  void HidePakets(int batch);
  void WinConfetti();
  void ShowEgg();
};

}  // namespace Kinnoli
