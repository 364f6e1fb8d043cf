#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "game/config/data/currency_type.h"
#include "game/hud/types/save_me_button_type.h"

#include <memory>
#include <string>

namespace engine {
class Node;
class Sprite;
class SpriteRenderer;
}  // namespace engine

class TorvaneGameplay;
class TorvaneInterfaceSounds;
class UIButton;
class UIManager;
class UITextField;

/// One card of the save-me offer: its price and currency, the seconds it grants, the free-video variant and the
/// panel naming the next opponent to beat. Its pay button performs the continue, or opens the currency shop when
/// the player cannot afford it.
///
/// Collaborators, from its creation: required, the `UIManager` and the run's `TorvaneGameplay` (a card made without
/// them reports it and its pay button does nothing); may be missing, the shell's `UIRoot` (then the offer shows the
/// HUD again itself), the transition manager (then the offer closes at once), the interface sounds, the video
/// services and their advertising day counter, and the chase of better scores.
class UISaveMeItem : public engine::Component {
  TORVANE_COMPONENT(UISaveMeItem, engine::Component)

 public:
  using SaveMeButtonType = torvane::SaveMeButtonType;
  using CurrencyType = torvane::CurrencyType;

  /// One free video may stand in for a payment: set by the booster page's Play, cleared by any continue.
  inline static bool IsFirstTimeInSession = false;

  static void Describe(engine::TypeInfo<UISaveMeItem>& type);

  void OnCreate();
  void OnEnable();

  void SetItemValues(int price, SaveMeButtonType type, int seconds, CurrencyType currency);
  void SetOpponentValues(bool active);
  void SetOpponentValues(bool active, const std::shared_ptr<engine::Sprite>& opponentIcon,
                         const std::string& opponentName, const std::string& opponentScore,
                         const std::string& metersToGo);
  /// "video" while the video variant shows, else "diamonds" or "coins".
  std::string GetSaveMeParam() const;
  /// The continue; `avoidPaying` for the video's reward.
  void DoSaveMe(bool avoidPaying);
  /// The save-me video's reward: the continue, free, at the end of the frame.
  void SaveMe();

  void Signal_OnBuySaveMe(UIButton* button);
  void Signal_OnWatchVideoForSaveMe(UIButton* button);
  void OnResizeDone(UITextField* field);

  int Price() const { return price; }
  CurrencyType Currency() const { return currentCurrency; }
  SaveMeButtonType ButtonType() const { return buttonType; }
  int Seconds() const { return seconds; }

  // ---- scene settings ----
  engine::Ref<engine::Node> parent;
  engine::Ref<engine::Node> opponentPopup;
  engine::Ref<engine::SpriteRenderer> fbIconRenderer;
  engine::Ref<UITextField> opponentNameText;
  engine::Ref<UITextField> opponentScoreText;
  engine::Ref<UITextField> metersMoreText;
  engine::Ref<UITextField> beatText;
  engine::Ref<UIButton> saveMeButton;
  engine::Ref<UIButton> skipButton;
  engine::Ref<UITextField> tfSecs;
  engine::Ref<UITextField> tfPrice;
  engine::Ref<UITextField> tfKeepRunning;
  engine::Ref<engine::Node> coinsIcon;
  engine::Ref<engine::Node> diamondIcon;
  engine::Ref<UIButton> backButton;
  engine::Ref<engine::Node> videoNode;
  engine::Ref<engine::Node> coinsIconVideo;
  engine::Ref<engine::Node> diamondIconVideo;
  engine::Ref<UITextField> tfPriceVideo;
  engine::Ref<engine::Node> turbo;
  engine::Ref<engine::Node> crono;
  engine::Ref<engine::Node> hand;
  engine::Ref<UITextField> freeSaveMeVideoText;

 private:
  engine::Routine SaveMeAtFrameEnd();

  engine::Ref<UIManager> uiManager;
  engine::Ref<TorvaneGameplay> gameplayManager;
  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  CurrencyType currentCurrency = CurrencyType::FirstCurrency;
  int price = 0;
  int seconds = 0;
  SaveMeButtonType buttonType = SaveMeButtonType::Time;
};
