#include "game/services/ad_services.h"

namespace {
AdServices current;
}

const AdServices& GetAdServices() { return current; }
void SetAdServices(const AdServices& services) { current = services; }
