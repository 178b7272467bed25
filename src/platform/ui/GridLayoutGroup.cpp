/*
 * Arranges children in equal cells in two steps. GridSize derives the column and row counts from
 * the constraint, then Arrange aligns the whole block in the inner rectangle and turns each
 * sibling index into a cell. Rows count downwards from the top.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
// Rounds up so that a partly filled last line counts: 7 children in 3 columns give 9 / 3 = 3 rows.
// The check on b avoids dividing by zero when a flexible grid has no children.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
// How many cells of `cell` with `gap` fit in `length` (at least one).
int Fit(float length, float cell, float gap) {
  if (cell + gap <= 0.0f) return 1;
  // n cells have only n - 1 gaps, so one gap is added to the length: 320 with cells of 100 and gap
  // 10 gives 330 / 110 = 3. The small extra keeps an exact fit from being lost to rounding.
  return std::max(1, static_cast<int>(std::floor((length + gap + 0.001f) / (cell + gap))));
}
}  // namespace

void GridLayoutGroup::GridSize(int count, float innerWidth, float innerHeight, int& columns, int& rows) const {
  const int fixed = std::max(1, constraintCount);
  switch (constraint) {
    case Constraint::FixedColumnCount:
      columns = fixed;
      rows = CeilDiv(count, columns);
      break;
    case Constraint::FixedRowCount:
      rows = fixed;
      columns = CeilDiv(count, rows);
      break;
    case Constraint::Flexible:
      if (startAxis == Axis::Horizontal) {
        columns = std::min(count, Fit(innerWidth, cellSize.x, spacing.x));
        rows = CeilDiv(count, columns);
      } else {
        rows = std::min(count, Fit(innerHeight, cellSize.y, spacing.y));
        columns = CeilDiv(count, rows);
      }
      break;
  }
  // A count of 0 would leave both at 0.
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
}

void GridLayoutGroup::Arrange(const std::vector<RectTransform*>& children, float innerWidth, float innerHeight) {
  if (children.empty()) return;
  const int count = static_cast<int>(children.size());
  int columns = 1, rows = 1;
  GridSize(count, innerWidth, innerHeight, columns, rows);
  const float blockW = columns * cellSize.x + (columns - 1) * spacing.x;
  const float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  const float startX = (innerWidth - blockW) * HorizontalFraction(childAlignment);
  const float startY = (innerHeight - blockH) * (1.0f - VerticalFraction(childAlignment));
  const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

  for (int i = 0; i < count; ++i) {
    int col = 0, row = 0;
    if (startAxis == Axis::Horizontal) {
      col = i % columns;
      row = i / columns;
    } else {
      row = i % rows;
      col = i / rows;
    }
    // Mirrors within the full block, so a short last row leaves its empty cells on the left.
    if (fromRight) col = columns - 1 - col;
    if (fromBottom) row = rows - 1 - row;
    Place(*children[static_cast<size_t>(i)], startX + col * (cellSize.x + spacing.x),
          startY + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
  }
}

}  // namespace platform
