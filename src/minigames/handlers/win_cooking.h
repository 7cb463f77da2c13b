// The cooking scene's win handler: fifteen vegetables grow in batches of three with a suction sound,
// cooked batches sink, a star per batch, and the egg after the last.
#pragma once
#include <array>

#include "platform/object.h"
#include "platform/routine.h"

namespace Kinnoli {

class WinCooking : public Component {
 public:
  /// Sprite order a vegetable takes a moment after it lands; outlives the scene.
  static inline int WinOrder = 0;
  int currentPoints = 0;  ///< read by the vegetables every frame
  Ref<SceneObject> Win;
  std::array<Ref<SceneObject>, 15> Vege;  ///< Vege1..Vege15: five batches of three, in growing order
  Ref<SceneObject> PecahTelur;

  static constexpr int kLastPoint = 15;

  void OnBegin() override;
  void AddPoints();
  void ResetPoint() { currentPoints = 0; }
  /// For scenes to bind: waits `seconds` of game time, then celebrates.
  Routine BeforeWin(float seconds);
  /// For scenes to bind: the music and this handler go.
  void CloseBGM();

 private:
  void UpdatePoint();
  void UpdateOrder();
  /// Batch `batch` (0..4) grows; stops with a missing "Suction".
  Routine VegeGrow(int batch);
  void VegeGrows(int batch) { StartRoutine(VegeGrow(batch)); }
  /// Batch `batch` sinks below the pot.
  void VegeDrow(int batch);
  void Drowning(const Ref<SceneObject>& vege);
  void WinConfetti();
  void ShowEgg();
};

}  // namespace Kinnoli
