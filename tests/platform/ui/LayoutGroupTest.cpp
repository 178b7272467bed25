/*
 * Checks where grid, row and column groups place and size the children of one container. Each test
 * adds a group to the container, creates cells under it and compares their corners in canvas
 * coordinates, where y grows upwards, so later rows have smaller y values. Layout is triggered
 * either by stepping a frame or by calling Apply directly after a change.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace {

using platform::RectTransform;
using platform::Vec2;

// A 400x600 container whose lower-left corner is at (100, 200) on the canvas.
class LayoutGroupTest : public tmtest::UiFixture {
 protected:
  LayoutGroupTest() {
    container = platform::CreateUIObject(scene(), "Container", &canvas->rectTransform());
    // Anchors and pivot are all zero, so the position is the lower-left corner. The upper-left
    // corner, from which the expected values are counted, is therefore (100, 800).
    container->Set(Vec2(0.0f), Vec2(0.0f), Vec2(0.0f), Vec2(100, 200), Vec2(400, 600));
  }
  // Creation order is sibling order, which the groups follow. The given size lasts only until a
  // group controls it.
  std::vector<RectTransform*> Cells(int n, Vec2 size = Vec2(50, 50)) {
    std::vector<RectTransform*> out;
    for (int i = 0; i < n; ++i) {
      RectTransform* c = platform::CreateUIObject(scene(), "Cell" + std::to_string(i), container);
      c->SetSizeDelta(size);
      out.push_back(c);
    }
    return out;
  }
  // Canvas position of a cell's upper-left corner.
  static Vec2 TopLeft(const RectTransform* c) { return Vec2(c->worldCorners()[1]); }
  RectTransform* container = nullptr;
};

TEST_F(LayoutGroupTest, GridFillsRowsInSiblingOrder) {
  auto* grid = container->gameObject().AddComponent<platform::GridLayoutGroup>();
  grid->padding = {10, 0, 20, 0};
  grid->cellSize = Vec2(100, 80);
  grid->spacing = Vec2(10, 5);
  grid->constraint = platform::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  std::vector<RectTransform*> cells = Cells(12);
  cells[4]->SetSiblingIndex(0);  // the moved cell takes the first place
  Step();
  // Walks the children by sibling index rather than through the cells vector, whose order no
  // longer matches after the move.
  for (int i = 0; i < 12; ++i) {
    const RectTransform* c =
        container->transform().GetChild(static_cast<size_t>(i))->gameObject().GetComponent<RectTransform>();
    SCOPED_TRACE(i);
    // The column step is 100 + 10 and the row step 80 + 5, after padding of 10 on the left and 20
    // on top. Index 4 is column 1, row 1, so its corner is at (220, 695).
    EXPECT_EQ(TopLeft(c), Vec2(100 + 10 + (i % 3) * 110, 800 - 20 - (i / 3) * 85));
    EXPECT_EQ(c->rect().size(), Vec2(100, 80));
  }
  EXPECT_EQ(TopLeft(cells[4]), Vec2(110, 780));

  // Flexible: as many columns as fit (3 of 100 + 2 gaps of 10 in 400), centred when aligned so.
  grid->constraint = platform::GridLayoutGroup::Constraint::Flexible;
  grid->padding = {};
  grid->childAlignment = platform::TextAnchor::UpperCenter;
  cells[0]->gameObject().SetActive(false);  // inactive cells leave no gap
  grid->Apply();
  // Three columns take 320 of 400, so centring shifts them by 40; a fourth would need 430. The
  // first child is still cells[4]. With cells[0] inactive, cells[1] and cells[2] complete the row
  // and cells[3] starts the next.
  EXPECT_EQ(TopLeft(container->transform().GetChild(0)->gameObject().GetComponent<RectTransform>()),
            Vec2(100 + 40, 800));
  EXPECT_EQ(TopLeft(cells[1]), Vec2(100 + 40 + 110, 800));
  EXPECT_EQ(TopLeft(cells[2]), Vec2(100 + 40 + 220, 800));
  EXPECT_EQ(TopLeft(cells[3]), Vec2(100 + 40, 800 - 85));
}

TEST_F(LayoutGroupTest, RowsAndColumnsSpaceOrShareTheLength) {
  auto* row = container->gameObject().AddComponent<platform::HorizontalLayoutGroup>();
  row->spacing = 20;
  row->childAlignment = platform::TextAnchor::MiddleCenter;
  std::vector<RectTransform*> cells = Cells(3, Vec2(60, 40));
  row->Apply();
  // Block 3*60 + 2*20 = 220 wide, centred in 400; cells centred vertically.
  EXPECT_EQ(TopLeft(cells[0]), Vec2(100 + 90, 200 + 320));
  EXPECT_EQ(TopLeft(cells[2]), Vec2(100 + 90 + 160, 200 + 320));

  row->childControlWidth = row->childControlHeight = true;
  row->padding = {10, 10, 0, 0};
  row->Apply();
  // Padding leaves 380 of the width and two gaps take 40, so each cell gets 340 / 3, about 113.3.
  // The height is not shared, so each cell fills the full 600.
  const float shared = (380 - 40) / 3.0f;
  EXPECT_NEAR(cells[1]->rect().width, shared, 1e-3f);
  EXPECT_EQ(cells[1]->rect().height, 600);
  EXPECT_NEAR(TopLeft(cells[1]).x, 100 + 10 + shared + 20, 1e-3f);
  EXPECT_EQ(TopLeft(cells[1]).y, 800);

  // Both groups would position the same children, so the row is switched off before the column
  // takes over.
  row->SetEnabled(false);
  auto* column = container->gameObject().AddComponent<platform::VerticalLayoutGroup>();
  column->spacing = 5;
  column->Apply();
  EXPECT_EQ(TopLeft(cells[0]).y, 800);
  // This puts the second cell's top at 195, below the container's lower edge at 200: the column
  // lets its children overflow instead of shrinking them.
  EXPECT_EQ(TopLeft(cells[1]).y, 800 - 600 - 5);  // keeps the height the row gave it
}

}  // namespace
