/*
 * Turns each active canvas into a draw list and submits it to the renderer. BeforeRender drives
 * the work: BuildMesh collects a canvas's graphics as quads with y up, then ToDrawList converts
 * them to the list's y-down layout. The mesh and the element buffer are reused from canvas to
 * canvas, so each must be converted before the next is built.
 */
#include "platform/ui/UIRenderer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/FramePhases.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/UIDrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace platform {

UIRenderer::UIRenderer(Engine& engine) : m_Engine(engine) {}
UIRenderer::~UIRenderer() = default;

void UIRenderer::BuildMesh(const Canvas& canvas, UIMesh& mesh, std::vector<Canvas::Element>& scratch) {
  mesh.Clear();
  scratch.clear();
  canvas.CollectElements(scratch);
  for (const Canvas::Element& e : scratch) {
    const Graphic& g = *e.graphic;
    const Vec4 colour = g.color * g.tint() * Vec4(1.0f, 1.0f, 1.0f, e.alpha);
    // Fully transparent graphics are skipped before they generate any quads.
    if (colour.a <= 0.0f) continue;
    // Matrix and clip are state that the mesh applies to the quads added next, so both must be set
    // before Populate.
    mesh.SetMatrix(g.transform().localToWorldMatrix());
    mesh.SetClip(e.clipped, e.clip);
    g.Populate(mesh, colour);
  }
}

void UIRenderer::ToDrawList(const UIMesh& mesh, float screenHeight, UIDrawList& out) {
  out.Clear();
  bool clipped = false;
  UIRect clip;
  for (const UIMesh::Quad& q : mesh.quads()) {
    // Neighbouring quads with the same clip share one push. The old clip is popped before a new
    // one goes on, so clips never nest.
    if (q.clipped != clipped || (q.clipped && !(q.clip == clip))) {
      if (clipped) out.PopClipRect();
      // Flipping y turns the lower edge into a top edge: on a screen 1080 high, y 100 with height
      // 200 becomes 1080 - 100 - 200 = 780.
      if (q.clipped)
        out.PushClipRect(Rect{q.clip.x, screenHeight - q.clip.y - q.clip.height, q.clip.width, q.clip.height});
      clipped = q.clipped;
      clip = q.clip;
    }
    // Mesh corners run lower-left, upper-left, upper-right, lower-right; the list wants
    // top-left, top-right, bottom-right, bottom-left, with y and v pointing down.
    static constexpr int kOrder[4] = {1, 2, 3, 0};
    if (q.renderTexture) {
      // A render texture is passed as a rectangle, so the bounds of the four corners are used.
      Vec2 lo(1e30f), hi(-1e30f);
      for (const Vec2& p : q.position) lo = glm::min(lo, p), hi = glm::max(hi, p);
      out.AddRenderTexture(Rect{lo.x, screenHeight - hi.y, hi.x - lo.x, hi.y - lo.y}, *q.renderTexture, q.color);
      continue;
    }
    Vec2 corners[4], uvs[4];
    for (int i = 0; i < 4; ++i) {
      const int k = kOrder[i];
      corners[i] = Vec2(q.position[k].x, screenHeight - q.position[k].y);
      uvs[i] = Vec2(q.uv[k].x, 1.0f - q.uv[k].y);
    }
    out.AddQuad(corners, uvs, q.color, q.texture);
  }
}

void UIRenderer::BeforeRender() {
  Renderer* renderer = m_Engine.TryService<Renderer>();
  if (!renderer || dynamic_cast<NullRenderer*>(renderer)) return;
  EventSystem* events = m_Engine.TryService<EventSystem>();
  if (!events) return;
  FramePhases::Scope phase(FramePhase::UI);
  // Lists are matched to canvases by index and kept for later frames; an inactive canvas keeps its
  // slot but submits nothing.
  const std::vector<Canvas*>& canvases = events->canvases();
  while (m_Lists.size() < canvases.size()) m_Lists.push_back(std::make_unique<UIDrawList>());
  const float height = static_cast<float>(Screen::height());
  for (size_t i = 0; i < canvases.size(); ++i) {
    if (!canvases[i]->isActiveAndEnabled()) continue;
    BuildMesh(*canvases[i], m_Mesh, m_Scratch);
    UIDrawList& list = *m_Lists[i];
    ToDrawList(m_Mesh, height, list);
    list.sortOrder = canvases[i]->sortingOrder;
    renderer->SubmitUI(list);
  }
}

}  // namespace platform
