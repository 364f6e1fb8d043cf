/*
 * Registers the coins component with the engine; its methods are inline in the header.
 */
#include "game/core/native/coins_service.h"

TORVANE_REGISTER(KVX::Pellora::CoinsService);
