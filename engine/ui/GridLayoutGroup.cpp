/*
 * Arranges children in equal cells, in rows or columns from a chosen corner. calculate reports the
 * size the grid asks for on each axis, and setLayout places the children. The width has to be
 * settled before the height: a flexible grid derives its rows from the current width, and
 * setLayout does all its work in the vertical pass.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr std::array<std::string_view, 4> kCornerNames{"UpperLeft", "UpperRight", "LowerLeft",
                                                       "LowerRight"};
constexpr std::array<std::string_view, 2> kAxisNames{"Horizontal", "Vertical"};
constexpr std::array<std::string_view, 3> kConstraintNames{"Flexible", "FixedColumnCount",
                                                           "FixedRowCount"};

int ceilDiv(int a, int b) {
    // Rounds up for counts of zero or more: 7 children in lines of 3 need 3 lines. A divisor of
    // zero or less gives 0.
    return b <= 0 ? 0 : (a + b - 1) / b;
}

float along(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

void GridLayoutGroup::visitFields(FieldVisitor& v) {
    LayoutGroup::visitFields(v);
    v.field("cellSize", cellSize);
    v.field("spacing", spacing);
    v.field("startCorner", startCorner, kCornerNames);
    v.field("startAxis", startAxis, kAxisNames);
    v.field("constraint", constraint, kConstraintNames);
    v.field("constraintCount", constraintCount);
}

int GridLayoutGroup::fitting(int axis, float length) const {
    float step = along(cellSize, axis) + along(spacing, axis);
    // Cells without extent would divide by zero or run backwards, so one cell is assumed.
    if (step <= 0)
        return 1;
    // The last cell has no spacing after it, so one spacing is added back: length 320, cells 100
    // and spacing 10 give 330 / 110 = 3. The small extra keeps rounding errors from losing a cell
    // that just fits.
    float inner = length - padding.along(axis) + along(spacing, axis) + 0.001f;
    return std::max(1, static_cast<int>(std::floor(inner / step)));
}

void GridLayoutGroup::calculate(int axis) {
    int n = static_cast<int>(layoutChildren().size());
    int count = std::max(1, constraintCount);
    int cells = 0;
    // A flexible grid asks for a roughly square shape here: 7 children give 3 columns.
    if (axis == 0) {
        if (constraint == Constraint::FixedColumnCount)
            cells = count;
        else if (constraint == Constraint::FixedRowCount)
            cells = ceilDiv(n, count);
        else
            cells = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    } else {
        // In the flexible case the rows follow from how many columns fit the width the rect has
        // now.
        if (constraint == Constraint::FixedColumnCount)
            cells = ceilDiv(n, count);
        else if (constraint == Constraint::FixedRowCount)
            cells = count;
        else
            cells = ceilDiv(n, fitting(0, transform().size().x));
    }
    float size = padding.along(axis);
    // Without cells only the padding remains; the spacing term would otherwise be negative.
    if (cells > 0)
        size += along(cellSize, axis) * static_cast<float>(cells) +
                along(spacing, axis) * static_cast<float>(cells - 1);
    setTotals(axis, size, size, 0);
}

void GridLayoutGroup::setLayout(int axis) {
    // Positions need both counts, so everything happens once the height
    // pass comes (the width is final by then).
    if (axis == 0)
        return;
    const auto& children = layoutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0)
        return;
    Vector2 size = transform().size();
    int count = std::max(1, constraintCount);
    int columns = 0, rows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        rows = ceilDiv(n, columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = ceilDiv(n, rows);
    } else {
        columns = fitting(0, size.x);
        rows = fitting(1, size.y);
    }
    // The cells really used: a line of the start axis holds perLine
    // children, and only as many lines as the children need.
    int perLine = std::max(1, startAxis == Axis::Horizontal ? columns : rows);
    int lines = ceilDiv(n, perLine);
    // With 4 fixed columns and 3 children only 3 columns are used, so the block is aligned by its
    // filled width.
    int usedColumns = startAxis == Axis::Horizontal ? std::min(perLine, n) : lines;
    int usedRows = startAxis == Axis::Horizontal ? lines : std::min(perLine, n);
    Vector2 required{
        cellSize.x * static_cast<float>(usedColumns) +
            spacing.x * static_cast<float>(usedColumns - 1),
        cellSize.y * static_cast<float>(usedRows) + spacing.y * static_cast<float>(usedRows - 1)};
    Vector2 start{startOffset(0, required.x), startOffset(1, required.y)};
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int x = 0, y = 0;
        // With 3 per line, child 3 goes to column 0, row 1 on the horizontal axis, and to column
        // 1, row 0 on the vertical.
        if (startAxis == Axis::Horizontal) {
            x = i % perLine;
            y = i / perLine;
        } else {
            x = i / perLine;
            y = i % perLine;
        }
        // Mirrors within the used cells, so an incomplete line starts at the chosen corner too: of
        // 3 columns, column 0 becomes 2.
        if (fromRight)
            x = usedColumns - 1 - x;
        if (fromBottom)
            y = usedRows - 1 - y;
        RectTransform& c = *children[static_cast<std::size_t>(i)];
        // Both axes are set here, because the horizontal pass returned without placing anything.
        setChildAlongAxis(c, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x),
                          cellSize.x);
        setChildAlongAxis(c, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y),
                          cellSize.y);
    }
}

}  // namespace engine
