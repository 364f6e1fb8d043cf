/*
 * Holds the process-wide ad services and their settings, which the setters replace whole and the
 * getters lend out by reference.
 */
#include "game/services/ad_services.h"

#include <utility>

namespace {
// Its pointers start null, so until the app sets them the services count as absent.
AdServices current;
AdServiceSettings currentSettings;
}  // namespace

const AdServices& GetAdServices() { return current; }
void SetAdServices(const AdServices& services) { current = services; }

const AdServiceSettings& GetAdServiceSettings() { return currentSettings; }
void SetAdServiceSettings(AdServiceSettings settings) { currentSettings = std::move(settings); }
