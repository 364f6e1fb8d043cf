/*
 * Holds one set of services and one of settings for the whole process; a setter replaces its set
 * entirely, and references from the getters then show the new contents.
 */
#include "game/core/app/app_services.h"

#include <utility>

namespace {
AppServices services;
ServicesSettings settings;
}  // namespace

const AppServices& GetAppServices() { return services; }
void SetAppServices(const AppServices& replacement) { services = replacement; }

const ServicesSettings& GetServicesSettings() { return settings; }
void SetServicesSettings(ServicesSettings replacement) { settings = std::move(replacement); }

void ResetAppServices() {
  services = {};
  settings = {};
}
