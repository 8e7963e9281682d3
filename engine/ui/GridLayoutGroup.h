#pragma once

// Children in a grid of equal cells (every child is sized to cellSize),
// `spacing` apart, filled from `startCorner` along `startAxis` first
// (Horizontal: rows, Vertical: columns). The column count is fixed
// (FixedColumnCount), follows from a fixed row count (FixedRowCount), or is
// as many cells as fit the width (Flexible). The block of used cells is
// placed inside the padding by the child alignment.
//
// Asked for its size, the grid wants the width of its columns and the
// height of its rows (Flexible: about a square of cells for the width, the
// rows that the current width needs for the height), so a content size
// fitter makes a scroll content exactly as tall as its rows.

#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup final : public LayoutGroup {
    ENGINE_COMPONENT(GridLayoutGroup)
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void calculate(int axis) override;
    void setLayout(int axis) override;
    void visitFields(FieldVisitor& v) override;

private:
    // Cells that fit `length` units on `axis` (at least 1).
    int fitting(int axis, float length) const;
};

}  // namespace engine
