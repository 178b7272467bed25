/*
 * Adds one quad covering the element's rectangle and attaches the render texture to it; without a
 * texture it draws nothing.
 */
#include "platform/ui/RawImage.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/UIMesh.h"

namespace platform {

void RawImage::Populate(UIMesh& mesh, const Vec4& colour) const {
  if (!texture) return;
  if (UIMesh::Quad* q = mesh.AddRect(rectTransform().rect(), UIRect{0.0f, 0.0f, 1.0f, 1.0f}, colour, nullptr))
    q->renderTexture = texture.get();
}

}  // namespace platform
