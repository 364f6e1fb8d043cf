/*
 * Drives a legacy collection from a scene node: enabling and disabling switch its visibility, and
 * each late frame turns the node's position and rotation into its transform.
 */
#include "game/ui/legacy/ui_collection_node.h"

#include "engine/scene/node.h"
#include "game/ui/legacy/ui_collection.h"
#include "game/ui/legacy/ui_manager_old.h"

#include <glm/gtc/matrix_transform.hpp>

void UICollectionNode::Describe(engine::TypeInfo<UICollectionNode>&) {}
TORVANE_REGISTER(UICollectionNode);

UICollectionNode::UICollectionNode() : collection(std::make_unique<KVX::UI::UICollection>()) {}
// Defined here because the header only forward-declares UICollection, and unique_ptr needs the
// complete type to delete it.
UICollectionNode::~UICollectionNode() = default;

engine::Mat4 UICollectionNode::PlacementTransform() const {
  const engine::Vec3 position = GetNode()->Position();
  const engine::Vec3 pixels(position.x * UIManager_OLD::screenWidth(), position.y * UIManager_OLD::screenHeight(),
                            position.z);
  // The rotation applies first, then the move.
  return glm::translate(engine::Mat4(1), pixels) * glm::mat4_cast(GetNode()->Rotation());
}

void UICollectionNode::OnEnable() { collection->SetVisibility(true); }

void UICollectionNode::OnDisable() { collection->SetVisibility(false); }

void UICollectionNode::OnLateFrame() { collection->SetTransform(PlacementTransform()); }

void UICollectionNode::OnDestroy() { collection->Destroy(); }
