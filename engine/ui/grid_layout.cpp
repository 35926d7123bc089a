/*
 * Assigns grid cells to child widgets and shifts everything beneath those children by the same
 * distance. Cells are computed afresh from the grid's own rectangle, so a repeated pass with
 * nothing changed shifts by zero.
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>

#include "engine/ui/widget_fields.h"

namespace engine {

namespace {

void moveWidgets(GameObject& object, Vector2 shift) {
    for (Widget* widget : object.getComponents<Widget>()) {
        widget->rect.x += shift.x;
        widget->rect.y += shift.y;
    }
    for (GameObject* child : object.children()) moveWidgets(*child, shift);
}

}  // namespace

void GridLayout::arrange() {
    // At least one column, since the index is divided by this number below.
    int columns = std::max(constraintCount, 1);
    int index = 0;
    for (GameObject* child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        std::vector<Widget*> widgets = child->getComponents<Widget>();
        if (widgets.empty()) continue;
        // With 3 columns, index 5 falls in column 2 of row 1.
        int column = index % columns, row = index / columns;
        Rect cell{rect.x + static_cast<float>(column) * (cellSize.x + spacing.x),
                  rect.y + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x, cellSize.y};
        // Measured from the first widget before the rectangles are overwritten; afterwards the
        // shift would be zero and the descendants would stay behind.
        Vector2 shift{cell.x - widgets.front()->rect.x, cell.y - widgets.front()->rect.y};
        for (Widget* widget : widgets) widget->rect = cell;
        for (GameObject* grandchild : child->children()) moveWidgets(*grandchild, shift);
        ++index;
    }
}

void GridLayout::listFields(FieldList& fields) {
    Widget::listFields(fields);
    addVector2Fields(fields, "cellSize", cellSize);
    addVector2Fields(fields, "spacing", spacing);
    COMMANDO_FIELD(fields, constraintCount);
}

}  // namespace engine
