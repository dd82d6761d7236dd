#pragma once

#include <array>

#include "core/entry/function_row.h"
#include "core/entry/function_rows.h"

namespace sorinda::bench {

// Five parabolas and five lines in the colours of the ten row panels: the rows every
// benchmark draws.
inline const std::array<FunctionRow, RowCount> TenRows = {{
    {true, Degree::Two, "0.5", "", RowColors[0].color},
    {true, Degree::Two, "1", "", RowColors[1].color},
    {true, Degree::Two, "-2", "", RowColors[2].color},
    {true, Degree::Two, "0.1", "", RowColors[3].color},
    {true, Degree::Two, "3", "", RowColors[4].color},
    {true, Degree::One, "1", "0", RowColors[5].color},
    {true, Degree::One, "-0.5", "2", RowColors[6].color},
    {true, Degree::One, "2", "-1", RowColors[7].color},
    {true, Degree::One, "0.2", "3", RowColors[8].color},
    {true, Degree::One, "-3", "1", RowColors[9].color},
}};

}  // namespace sorinda::bench
