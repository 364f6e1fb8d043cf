#pragma once

#include "engine/render/material.h"

#include <memory>

namespace engine {

/// Shared materials for renderers that name none: alpha-blended sprites, texts and particles, and the blob shadow.
const std::shared_ptr<Material>& DefaultSpriteMaterial();
const std::shared_ptr<Material>& DefaultTextMaterial();
const std::shared_ptr<Material>& DefaultParticleMaterial();
const std::shared_ptr<Material>& ShadowMaterial();

}  // namespace engine
