#pragma once
#include <memory>
#include <vector>

#include "platform/core/Subsystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIMesh.h"

namespace platform {

class Engine;
class UIDrawList;

/// Draws the canvases: in BeforeRender each canvas's graphics write their quads (colour
/// times tint times canvas-group alpha) into one mesh per canvas, which goes to the
/// renderer as a UI draw list with the canvas's sort order. Without a renderer, or with
/// the null one, nothing is built.
class UIRenderer : public Subsystem {
 public:
  /// A service of the engine, made on first use.
  explicit UIRenderer(Engine& engine);
  ~UIRenderer() override;

  int Priority() const override { return 100; }  // after the event system's layout pass
  void BeforeRender() override;

  /// Builds the quads of one canvas (what BeforeRender sends), for inspection and tests.
  static void BuildMesh(const Canvas& canvas, UIMesh& mesh, std::vector<Canvas::Element>& scratch);
  /// Converts a canvas mesh (y up, origin lower left) into a draw list (y down).
  static void ToDrawList(const UIMesh& mesh, float screenHeight, UIDrawList& out);

 private:
  Engine& m_Engine;
  UIMesh m_Mesh;
  std::vector<Canvas::Element> m_Scratch;
  std::vector<std::unique_ptr<UIDrawList>> m_Lists;
};

}  // namespace platform
