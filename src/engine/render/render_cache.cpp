/*
 * Registers the component and describes its three settings by name; the caching itself is
 * RenderSystem's work.
 */
#include "engine/render/render_cache.h"

namespace engine {

TORVANE_REGISTER(RenderCache);

void RenderCache::Describe(TypeInfo<RenderCache>& type) {
  type.Field("throughOrder", &RenderCache::throughOrder)
      .Field("looks", &RenderCache::looks)
      .Field("withEarlier", &RenderCache::withEarlier);
}

}  // namespace engine
