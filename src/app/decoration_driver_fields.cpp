/*
 * Registers readers that look up menu nodes afresh at each read and reduce what they find to a
 * flag, a number or a text. No node pointer is kept between reads, so pages may come and go.
 * Running the registration again adds no duplicates, since DriverFields::Add replaces a reader of
 * the same name.
 */
#include "app/decoration_driver_fields.h"

#include "app/driver_fields.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/ui/effects/text_stroke.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/ui_button_decorations.h"
#include "game/ui/text/ui_text_field.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace app {

namespace {

engine::Node* Under(engine::World& world, std::string_view page, std::string_view path) {
  engine::Node* root = world.Find(page);
  return root ? root->FindChild(path) : nullptr;
}

// Clamping first keeps the result within 0 to 255, which fits two hex digits; 0.5 gives 127.5,
// rounded to 128 and printed as 80.
int Channel(float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

/// "#rrggbb", with the alpha as "aa" after it when the colour is not opaque.
std::string ColourText(const engine::Color& color) {
  std::string text = fmt::format("#{:02x}{:02x}{:02x}", Channel(color.r), Channel(color.g), Channel(color.b));
  // The rounded channel decides, so an alpha of 0.999 (254.7, rounded to 255) counts as opaque and
  // prints no alpha digits.
  if (Channel(color.a) != 255) text += fmt::format("{:02x}", Channel(color.a));
  return text;
}

FieldValue LabelColour(engine::World& world, std::string_view page, std::string_view path) {
  const engine::Node* node = Under(world, page, path);
  const UITextField* label = node ? node->Get<UITextField>() : nullptr;
  // A missing node or a node without a label reads as empty too, just like a missing page.
  return label ? ColourText(label->color) : std::string();
}

}  // namespace

void AddDecorationDriverFields() {
  DriverFields::Add("startWebItems", [](engine::World& world) -> FieldValue {
    engine::Node* page = world.Find(kStartPage);
    if (!page) return int64_t{-1};
    int64_t shown = 0;
    for (std::string_view item : {"AnchorBottomLeft/MoreGamesItemWeb", "AnchorBottomRight/HelpItemWeb",
                                  "AnchorBottomRight/HighScoresItemWeb"}) {
      const engine::Node* node = page->FindChild(item);
      // Adds 0 or 1; an item absent from the page counts as hidden, unlike an absent page, which
      // gives -1.
      shown += node && node->ActiveInHierarchy();
    }
    return shown;
  });
  DriverFields::Add("optionsLabelColor", [](engine::World& world) -> FieldValue {
    return LabelColour(world, kStartPage, "AnchorBottomLeft/btOptions/tfOptionsLabel");
  });
  DriverFields::Add("upgradePriceColor", [](engine::World& world) -> FieldValue {
    return LabelColour(world, kGaragePage,
                       "LeftCenterAnchor/InfoPanel/StatsPanel/CarInfoItem1/GreenButtonSquare/tfPrice");
  });
  DriverFields::Add("freeBoosterScale", [](engine::World& world) -> FieldValue {
    const engine::Node* button = Under(world, kInAppPage, "BottomLeftAnchor/FreeBooster/BuyBoosterButton");
    return button ? static_cast<double>(button->LocalScale().x) : -1.0;
  });
  // The unlock animations hide themselves when they end.
  DriverFields::Add("unlockShown", [](engine::World& world) -> FieldValue {
    std::vector<UIAnims*> shown;
    world.FindAll(shown);
    return !shown.empty();
  });
  DriverFields::Add("rankLevelStroke", [](engine::World& world) -> FieldValue {
    std::vector<TextStroke*> strokes;
    world.FindAll(strokes);
    for (const TextStroke* stroke : strokes) {
      // A match without a stroke is passed over and the search goes on, so the first stroked one
      // in FindAll's order answers.
      if (stroke->GetNode()->GetName() == "player_level" && stroke->Stroke) return stroke->Stroke->text;
    }
    return std::string();
  });
}

}  // namespace app
