#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

/// One texture atlas of the legacy toolkit: the texture, how many overlays its batch starts with, and its named
/// cuts (texels from the top left). The legacy manager registers it as a batch under its object's name.
class UIAtlas final : public engine::Component {
  TORVANE_COMPONENT(UIAtlas, engine::Component)

 public:
  struct CutData {
    TORVANE_RECORD(CutData)
    static void Describe(engine::TypeInfo<CutData>& type);
    std::string name;
    /// x, y, width, height.
    engine::Vec4 rect{0, 0, 0, 0};
  };

  static void Describe(engine::TypeInfo<UIAtlas>& type);

  std::shared_ptr<engine::Texture> atlas;
  int capacity = 64;
  std::vector<CutData> cuts;
};
