// The main menu: one operation per picture button, the frame rate, the Back key, the first-run panel.
#pragma once
#include <string>

#include "platform/object.h"

namespace Kinnoli {

class MainMenu : public Component {
 public:
  Ref<SceneObject> LocaleSelectorPanel;
  Template WinBoatHandler;
  Template WinScriptHandler;
  Template WinJigsawHandler;
  Template WinFeeding;
  Template WinShape;
  Ref<SceneObject> BGM;
  Ref<SceneObject> PrivacyPanel;  ///< the parental gate shown by ShowPrivacyPanel
  static constexpr const char* FirstTimeKey = "FirstTime";

  void OnBegin() override;
  void OnFrame() override;

  void PlayDuckBoat();
  void PlayDragAndDrop();
  void PlayJigsaw();
  void PlayJigsawTransport();
  void PlayFeeding();
  void PlayMomAndBaby();
  void PlayShape();
  void PlayTractor();
  void PlayFruit();
  void PlayToysPick();
  void PlayNumber();
  void PlayColoredToys();
  void PlayCardMatchAnimal();
  void PlayCardMatchTransport();
  void PlayCardMatchFruit();
  void PlayWatermelon();
  void CardCollection();
  void PlayCooking();
  void PlayPickUp();
  void PlayPuzzle();
  void PlaySoundGallery();
  void PlayAnimalName();
  void ShowPrivacyPanel();

  /// Calls the operation named `entry`; false when there is no such entry.
  bool Invoke(const std::string& entry);

 private:
  void LogPlayEvent(const std::string& eventName);
  void PlayRange(const char* event, int first, int last, const Template* handler, const char* handlerField);
  void PlayNamed(const char* event, const char* scene);
};

}  // namespace Kinnoli
