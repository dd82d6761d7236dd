/*
 * Reads a row's texts into a curve with exact coefficients where possible, after ReadRow has
 * decided whether the row is drawn.
 */
#include "core/view/read_curve.h"

#include <cmath>
#include <string>

#include "core/entry/function_rows.h"
#include "core/kind/conversions.h"
#include "core/kind/degree.h"
#include "core/view/renderer.h"

namespace sorinda {

std::optional<ReadCurve> ReadCurveOf(const FunctionRow& row, char decimalSeparator)
{
    const std::optional<DrawnRow> read = ReadRow(row, decimalSeparator);
    if (!read) return std::nullopt;
    if (!std::isfinite(read->a)) return ReadCurve{Curve{Degree::One, Whole(0), Whole(0)}, true};
    const DegreeReading& reading = RulesOf(read->degree).reading;
    const auto coefficient = [&](const std::string& text) {
        // The exact part may be absent, but the approximation is always filled from the same text.
        return Number{ParseDecimal(reading.number(text, decimalSeparator)),
                      reading.value(text, decimalSeparator)};
    };
    Curve curve{read->degree, coefficient(row.aText), Number{}};
    // Without a b box, b keeps its default and bText is ignored.
    if (DegreeShows(read->degree, RowPart::BoxB)) curve.b = coefficient(row.bText);
    return ReadCurve{Simplest(curve), false};
}

}  // namespace sorinda
