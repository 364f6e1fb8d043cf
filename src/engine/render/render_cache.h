#pragma once

#include "engine/scene/component.h"

#include <climits>

namespace engine {

/// Keeps a picture of what its object and everything under it draw, and draws that picture in their place while
/// none of it changes on screen: one copy where there were many blended layers. The picture is taken at the pixels
/// the draws cover, so that it is the very picture they make; drawn where it is fully opaque, it is copied without
/// blending and hides whatever lies beneath it.
///
/// A draw changes the picture when anything of it moves or changes (its placement, tint, mesh, material, texture or
/// the camera). A group that changes every frame, such as a turning wheel, is drawn as usual until it has held still
/// for a frame; once it has changed in two frames in a row it lets go of its pictures, and waits for two still frames
/// (a turn whose physics skips a frame does not hold still). A group that flips between two looks (lights that blink)
/// keeps a picture of each, or of the last one alone when it keeps one look (`looks`). Only draws of the back-to-front
/// pass that need no depth test and blend by alpha or additively go into a picture; while another draw that overlaps
/// them comes between them in the sorted order, the group is drawn as usual.
///
///   <node name="wheel"><RenderCache throughOrder="6"/> ... </node>
///   <node name="shade"><RenderCache withEarlier="true"/><SpriteRenderer .../></node>
class RenderCache final : public Component {
  TORVANE_COMPONENT(RenderCache, engine::Component)

 public:
  static void Describe(TypeInfo<RenderCache>& type);

  /// The highest sorting order among its draws that the picture holds; draws above it are drawn every frame, over
  /// the picture (lights that change often).
  int throughOrder = INT_MAX;
  /// How many looks of its draws it keeps a picture of: 2 for lights that flip between two, each shown again from
  /// its picture; 1 where the memory of a second picture counts for more than taking the picture anew at each flip.
  int looks = 2;
  /// The picture also holds all that was drawn before its draws in the frame, by its camera and the cameras before
  /// it: what a popup's shade lies over. It is then a copy of the view, taken once the shade is drawn, and drawn in
  /// place of all of that while none of it changes. The copy leaves out what later draws hide on every frame (an
  /// opaque face, the opaque part of a later group's picture) while they do. Only where nothing drawn after it tests
  /// or writes depth (an interface over the world), and only on a target without multisampling. Once it has stood
  /// in for a frame, the cameras before its own are only compared, not drawn, while nothing they draw changes.
  bool withEarlier = false;
};

}  // namespace engine
