#pragma once
#include "platform/ui/LayoutGroup.h"

namespace platform {

/// Children in a grid of equal cells, filled in sibling order.
class GridLayoutGroup : public LayoutGroup {
 public:
  /// Where the grid starts, which way it fills, and what bounds its columns or rows.
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  /// Size of every cell and the gap between cells, canvas units.
  Vec2 cellSize{100.0f};
  Vec2 spacing{0.0f};
  /// The corner the first cell goes to.
  Corner startCorner = Corner::UpperLeft;
  /// Horizontal fills a row before the next one; Vertical fills a column first.
  Axis startAxis = Axis::Horizontal;
  /// Flexible fits as many columns (or rows) as the rectangle holds.
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  /// Columns and rows the grid uses for `count` children in this rectangle.
  void GridSize(int count, float innerWidth, float innerHeight, int& columns, int& rows) const;

 protected:
  void Arrange(const std::vector<RectTransform*>& children, float innerWidth, float innerHeight) override;
};

}  // namespace platform
