/*
 * Holds the one shared set of links, reached by reference or replaced whole.
 */
#include "game/config/profile/progress_links.h"

#include <utility>

namespace {
ProgressLinks links;
}  // namespace

ProgressLinks& GetProgressLinks() { return links; }
void SetProgressLinks(ProgressLinks replacement) { links = std::move(replacement); }
