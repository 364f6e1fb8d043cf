/*
 * Checks the booster store from a buy through a restart to the hand-over to the run, and the
 * rounding of combo coins. A listener on the level root's node writes down each OnEquipBooster
 * message, so a test can compare what the run was told with what was equipped. Ownership is read
 * back from the encrypted prefs, which the RunWorld base resets for each test. The combo test is
 * plain arithmetic and needs no world.
 */
#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/app/test_services.h"
#include "game/run/scoring/ui_shared_data.h"
#include "game/track/level/level_root.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/text/ui_text_field.h"
#include "run_scene_fixture.h"

namespace run_testing {
namespace {

using torvane::BoosterType;

/// Hears the boosters handed to the run.
class BoosterListener : public engine::Component {
  TORVANE_COMPONENT(BoosterListener, engine::Component)

 public:
  static void Describe(engine::TypeInfo<BoosterListener>& type) {
    // Messages are matched by this string, so it must equal the name under which the boosters are
    // sent.
    type.Handler("OnEquipBooster", &BoosterListener::OnEquipBooster);
  }
  void OnEquipBooster(BoosterType type) { heard.push_back(type); }
  std::vector<BoosterType> heard;
};

class Boosters : public RunWorld {
 protected:
  Boosters() {
    engine::Node* root = world->CreateNode("LevelRoot");
    root->Add<LevelRoot>();
    listener = root->Add<BoosterListener>();
  }
  torvane::testing::TestServices services;  // the player's store, on disk
  BoosterListener* listener = nullptr;
};

TEST_F(Boosters, AFreeBoosterIsKeptUntilARunStartsThenHandedToTheRunOnce) {
  TorvaneBooster& boosters = TorvaneBooster::Instance();
  ASSERT_EQ(boosters.Boosters().size(), 8u);
  ASSERT_TRUE(boosters.OnBuyBooster(BoosterType::DoubleCoins, 1, true, nullptr, false));
  EXPECT_EQ(EncryptedPlayerPrefs::GetInt("boost_DoubleCoins"), 1);
  EXPECT_FALSE(boosters.OnBuyBooster(BoosterType::DoubleCoins, 1, true, nullptr, false)) << "already owned";
  EXPECT_FALSE(boosters.GetBoosterById(BoosterType::Turbo)->TryEquipping()) << "neither owned nor equipped";
  ASSERT_TRUE(boosters.GetBoosterById(BoosterType::DoubleCoins)->TryEquipping());

  TorvaneBooster::ResetForTests();  // a restart: the bought booster comes back equipped
  TorvaneBooster& restarted = TorvaneBooster::Instance();
  EXPECT_TRUE(restarted.IsBoosterEquipped(BoosterType::DoubleCoins));
  restarted.ActivateEquippedBoosters();
  EXPECT_EQ(listener->heard, std::vector<BoosterType>{BoosterType::DoubleCoins});
  EXPECT_FALSE(restarted.IsBoosterEquipped(BoosterType::DoubleCoins));
  // The default of -1 tells a stored 0 from a missing key: using the booster must write the count
  // back as 0.
  EXPECT_EQ(EncryptedPlayerPrefs::GetInt("boost_DoubleCoins", -1), 0);
  restarted.ActivateEquippedBoosters();
  EXPECT_EQ(listener->heard.size(), 1u) << "nothing equipped, nothing told";
}

// A second buy of a booster already held opens the one-button popup, which names the booster as the game knows it.
TEST_F(Boosters, BuyingABoosterAlreadyHeldSaysSoWithItsNameInCapitals) {
  engine::Node* ui = world->CreateNode("UIManager");
  UIManager* manager = ui->Add<UIManager>();
  engine::Node* popup = world->CreateNode("SingleButtonPopup", ui);
  // The popup stays inactive while its component and text child are added, so the whole subtree
  // stands when it is switched on.
  popup->SetActive(false);
  popup->Add<UIPopup>();
  UITextField* text = world->CreateNode("popupTextField", world->CreateNode("content", popup))->Add<UITextField>();
  popup->SetActive(true);
  world.Step();

  TorvaneBooster& boosters = TorvaneBooster::Instance();
  ASSERT_TRUE(boosters.OnBuyBooster(BoosterType::MoreCheckpointTime, 1, true, nullptr, false));
  EXPECT_EQ(manager->FrontPopupName(), "");
  EXPECT_FALSE(boosters.OnBuyBooster(BoosterType::MoreCheckpointTime, 1, true, nullptr, false));
  EXPECT_EQ(manager->FrontPopupName(), "SingleButtonPopup");
  // Falls back to the key itself when there is no loader, so the expected sentence can be built
  // either way.
  const auto locale = [](const char* key) {
    const TorvaneDataLoader* texts = TorvaneDataLoader::Instance();
    return texts ? texts->GetLocaleString(key) : std::string(key);
  };
  EXPECT_EQ(text->text, locale("you_already_have") + " MORECHECKPOINTTIME " + locale("boost"));
}

TEST_F(Boosters, TheMultiplePackEquipsEveryOtherBoosterWithoutPaying) {
  TorvaneBooster& boosters = TorvaneBooster::Instance();
  EXPECT_EQ(boosters.EquippingBooster(BoosterType::MultiplePack, true), -1);
  for (const auto& booster : boosters.Boosters()) {
    // Both packs must come out used and not equipped, the rest equipped and not used, so each
    // booster carries exactly one of the two flags.
    const bool pack = booster.type == BoosterType::SurprisePack || booster.type == BoosterType::MultiplePack;
    EXPECT_EQ(booster.equipped, !pack) << booster.name;
    EXPECT_EQ(booster.used, pack) << booster.name;
  }
}

TEST(ComboCoins, GrowWithTheMultiplierAndRoundHalvesToEven) {
  struct Case {
    int multiplier;
    float base, step, exponent;
    int coins;
  };
  // With base 1, step 1 and exponent 2 the coins are the square of the multiplier. With step 0 and
  // exponent 1 the base is left alone: 2.5 must give 2, which rules out rounding halves up, and
  // 3.5 must give 4, which rules out cutting the fraction off.
  for (const Case& c : {Case{1, 1, 1, 2, 1}, Case{2, 1, 1, 2, 4}, Case{3, 1, 1, 2, 9}, Case{4, 1, 1, 2, 16},
                        Case{1, 2.5f, 0, 1, 2}, Case{1, 3.5f, 0, 1, 4}}) {
    EXPECT_EQ(UISharedData::ComboCoins(c.multiplier, c.base, c.step, c.exponent), c.coins) << c.multiplier;
  }
}

}  // namespace
}  // namespace run_testing
