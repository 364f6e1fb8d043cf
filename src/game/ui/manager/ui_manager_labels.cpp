/*
 * Supplies the label for ReachableButtons entries, as a copy of the mesh's text.
 */
#include "engine/render/text_mesh.h"
#include "engine/scene/node.h"
#include "game/ui/manager/ui_manager.h"

std::string UIManager::LabelOf(const UIButton& button) {
  const engine::TextMesh* text = button.GetNode()->GetInChildren<engine::TextMesh>();
  return text ? text->text : std::string();
}
