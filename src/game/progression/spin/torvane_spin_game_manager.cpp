/*
 * Draws one of four outcomes for the given prize size and adds its amounts to the profile and the
 * fuel manager.
 */
#include "game/progression/spin/torvane_spin_game_manager.h"

#include "game/config/fuel/torvane_fuel_manager.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/core_utils.h"

#include <array>

namespace {

// The amounts of one outcome; one left at its defaults pays nothing. Precious has two such
// outcomes in four, the other sizes one.
struct Outcome {
  int spins = 0;
  int coins = 0;
  int diamonds = 0;
  int fuel = 0;
};

// By prize size, the four equally likely outcomes.
constexpr std::array<std::array<Outcome, 4>, 3> kOutcomes{{
    {{{}, {1, 0, 0, 0}, {0, 100, 0, 0}, {0, 0, 1, 0}}},
    {{{}, {2, 0, 0, 0}, {0, 500, 0, 0}, {0, 0, 2, 0}}},
    {{{}, {0, 0, 25, 0}, {0, 0, 0, 10}, {}}},
}};

}  // namespace

void TorvaneSpinGameManager::SpinGameReward(SpinPrizes prize) {
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  const int draw = torvane_detail::PlatformRandom().Range(0, 4);
  // The enum value picks the row and the draw the column: Medium (1) with draw 2 pays 500 coins.
  // The draw must stay within 0 to 3.
  const Outcome& outcome = kOutcomes[static_cast<size_t>(prize)][static_cast<size_t>(draw)];
  profile->SetExtraSpin(profile->ExtraSpin() + outcome.spins);
  profile->SetCoins(profile->Coins() + static_cast<float>(outcome.coins));
  profile->SetDiamonds(profile->Diamonds() + outcome.diamonds);
  if (TorvaneFuelManager* fuel = TorvaneFuelManager::Instance(); fuel && outcome.fuel > 0) {
    fuel->SetFuel(fuel->Fuel() + outcome.fuel);
  }
}

TORVANE_REGISTER(TorvaneSpinGameManager);
