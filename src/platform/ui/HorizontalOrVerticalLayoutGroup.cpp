/*
 * Handles rows and columns with the same code by indexing vectors with a main axis (along the run)
 * and a cross axis. Sizes are settled first, since their total decides where an aligned run
 * begins; a second loop then places the children one after another.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include "platform/ui/RectTransform.h"

namespace platform {

void HorizontalOrVerticalLayoutGroup::Arrange(const std::vector<RectTransform*>& children, float innerWidth,
                                              float innerHeight) {
  if (children.empty()) return;
  const int main = m_Vertical ? 1 : 0, cross = 1 - main;
  const Vec2 inner(innerWidth, innerHeight);
  const bool controlMain = m_Vertical ? childControlHeight : childControlWidth;
  const bool controlCross = m_Vertical ? childControlWidth : childControlHeight;
  const float n = static_cast<float>(children.size());
  // An equal share of what the gaps leave: 320 with 3 children and spacing 10 gives 300 / 3 = 100.
  const float shared = (inner[main] - spacing * (n - 1.0f)) / n;

  std::vector<Vec2> sizes;
  float total = spacing * (n - 1.0f);
  for (RectTransform* c : children) {
    Vec2 s = c->rect().size();
    if (controlMain) s[main] = shared;
    if (controlCross) s[cross] = inner[cross];
    sizes.push_back(s);
    total += s[main];
  }

  // Alignment fractions measured from the top-left, the way Place counts.
  const Vec2 align(HorizontalFraction(childAlignment), 1.0f - VerticalFraction(childAlignment));
  // Negative when the children are longer than the rectangle, so a centred run sticks out equally
  // at both ends.
  float at = (inner[main] - total) * align[main];
  for (size_t i = 0; i < children.size(); ++i) {
    Vec2 pos(0.0f);
    pos[main] = at;
    pos[cross] = (inner[cross] - sizes[i][cross]) * align[cross];
    Place(*children[i], pos.x, pos.y, sizes[i].x, sizes[i].y);
    at += sizes[i][main] + spacing;
  }
}

}  // namespace platform
