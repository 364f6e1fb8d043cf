/*
 * Appends one JSON line to a journal file for each save event that the preferences layer reports.
 * The constructor opens the file and registers a callback holding this object's pointer; the
 * callback builds the line and writes it straight to the descriptor. The destructor unregisters
 * that callback before closing the file.
 */
#include "driver/save_journal.h"

#include "app/driver_fields.h"
#include "engine/base/log.h"
#include "engine/io/preferences.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace driver {
namespace {

using Json = nlohmann::ordered_json;
using Event = engine::Preferences::SaveEvent;

/// What a purchase, a reward or a save must keep together: the balances and the goods.
/// With what a run earns besides, and whether a session was open (its end is stored with the save).
constexpr std::array<std::string_view, 19> kLedgerFields{
    "coins",      "diamonds",       "spins",        "fuel",          "fuelFreeze",    "xp",       "level",
    "carsOwned",  "upgrades",       "lotsOpen",     "specialsOwned", "specialLevels", "boosters", "xpEarned",
    "bestMeters", "missionsPassed", "achievements", "streakDay",     "sessionOpen"};

std::string_view EventName(Event event) {
  switch (event) {
    case Event::Opened: return "opened";
    case Event::Saving: return "saving";
    case Event::Saved: return "saved";
    case Event::Failed: return "failed";
  }
  return "?";
}

}  // namespace

SaveJournal::SaveJournal(const std::string& path, std::shared_ptr<engine::ManualWallClock> wall)
    : wall_(std::move(wall)) {
  // O_APPEND puts each line after what earlier runs left, since nothing here truncates the file.
  descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (descriptor_ < 0) {
    engine::Log::Error("torvane-drive: cannot open the save journal {}: {}", path, std::strerror(errno));
    // With no descriptor, no observer is registered, so the callback can rely on an open one.
    return;
  }
  engine::Preferences::SetSaveObserver([this](Event event, uint64_t digest) {
    // The digest is a zero-padded hex string, so 255 becomes "00000000000000ff"; as a JSON number,
    // a reader using doubles would round values above 2^53. Without a clock, wallSeconds is 0.0.
    Json line{{"event", EventName(event)},
              {"digest", fmt::format("{:016x}", digest)},
              {"wallSeconds", wall_ ? static_cast<double>(wall_->NowTicks() - engine::kUnixEpochTicks) /
                                          static_cast<double>(engine::kTicksPerSecond)
                                    : 0.0}};
    // Only Saving lines carry the ledger, and only once a world is set.
    if (event == Event::Saving && world_) {
      Json ledger = Json::object();
      for (std::string_view name : kLedgerFields) {
        // A name with no matching field is left out of the ledger, with no error.
        if (const app::DriverFields::Field* field = app::DriverFields::Find(name)) {
          ledger[std::string(name)] = app::FieldText(field->read(*world_));
        }
      }
      line["ledger"] = std::move(ledger);
    }
    // dump() without an indent escapes line breaks inside strings, so one event stays one line.
    const std::string text = line.dump() + "\n";
    // One write per line: a kill leaves whole lines only.
    if (::write(descriptor_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      engine::Log::Warning("torvane-drive: the save journal lost a line: {}", std::strerror(errno));
    }
  });
}

SaveJournal::~SaveJournal() {
  engine::Preferences::SetSaveObserver({});
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace driver
