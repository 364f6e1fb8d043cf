#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

class Token;

/// A block of the framework's circuit track: the tokens by which the block chain links it to its neighbours.
class RacingBlock : public engine::Component {
  TORVANE_COMPONENT(RacingBlock, engine::Component)

 public:
  static void Describe(engine::TypeInfo<RacingBlock>& type);

  engine::Ref<Token> firstToken;
  engine::Ref<Token> lastToken;
};
