#pragma once

class TorvaneDataLoader;

/// Hands the configuration's interstitial gate and video limits to the interstitial manager and the free-coins
/// service, whichever exist. The loader calls it once it has parsed; each of the two calls it when it is created
/// after that. An element missing from the configuration leaves its receiver as it was. Either receiver may be
/// missing: the start-up scene's managers each stand alone.
void ApplyAdvertisingConfiguration(const TorvaneDataLoader& loader);
