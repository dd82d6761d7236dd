#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include "core/base/view_geometry.h"
#include "core/entry/function_row.h"
#include "core/entry/function_rows.h"
#include "core/settings/settings.h"

namespace sorinda {

// Called with 1..RowCount, each row just before it is drawn.
using RowReader = std::function<FunctionRow(int row)>;

// What one repaint shows, read from the controls once: the picture, its
// description and every other output are made from this value.
struct Scene {
    ViewGeometry view;
    // Rows 1..RowCount as their controls show them.
    std::array<FunctionRow, RowCount> rows{};
    // The colours and widths the picture is drawn with.
    TSettings settings;
    char decimalSeparator = '.';

    RowReader Rows() const
    {
        return [this](int row) { return rows[static_cast<std::size_t>(row - 1)]; };
    }
};

}  // namespace sorinda
