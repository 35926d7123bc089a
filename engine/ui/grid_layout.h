#pragma once

#include "engine/math/vector.h"
#include "engine/ui/widget.h"

namespace engine {

// Lays its active children out in a grid of equal cells inside its own rectangle: left to right,
// constraintCount cells to a row, rows top to bottom. A child's widgets take the cell's rectangle,
// and the child's own children move with it. Children without a widget take no cell.
class GridLayout : public Widget {
    ENGINE_COMPONENT(GridLayout)
public:
    GridLayout() { raycastTarget = false; }

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    int constraintCount = 1;  // columns; less than one counts as one

    void arrange();
    // Keeps the layout up to date as children come, go or move.
    void update() override { arrange(); }

    void listFields(FieldList& fields) override;
};

}  // namespace engine
