#pragma once

#include <array>
#include <cstddef>

#include "core/base/canvas.h"
#include "core/base/view_geometry.h"
#include "core/kind/conversions.h"
#include "core/kind/curve.h"
#include "core/kind/line.h"
#include "core/kind/parabola.h"

namespace sorinda {

// Draws a row's curve from its coefficients (b unused where the degree has none).
using DegreeTracer = void (*)(Canvas& canvas, const ViewGeometry& view, int plotLineWidth,
                              TColor color, float a, float b);

// What a degree shows, how its row is read and drawn, and its maths.
struct DegreeRules {
    Degree degree;
    // Its button's caption, and with Alt the key of a row's boxes that chooses it.
    char key;
    // The function, as a screen reader says it.
    const char* formula;
    // The small label after "x", hidden where empty. A row has one such label, which
    // shows the text of the degree chosen.
    const char* superscript;
    // The formula ends in "+ b": the "+" label and the b box show, and b is read.
    bool hasB;
    DegreeReading reading;
    // y at x, as the tracer computes it.
    long double (*y)(long double a, long double b, long double x);
    DegreeTracer trace;
    AxisFacts (*axes)(const Curve& curve);
    // Where a curve of this degree meets one of this degree or a lower one.
    Meeting (*meet)(const Curve& self, const Curve& other);
};

// The kind of function a row draws, chosen by the row's degree buttons. Its value
// is the index of its button within the row and of its rules in DegreeTable, and
// grows with the power of x.
enum class Degree { One, Two };

// The rules of every degree, one a row, in the order of the buttons, top to bottom.
// A new kind of row is its value above, a row here and a home of its own (line.h),
// which this file includes.
constexpr std::array<DegreeRules, 2> DegreeTable = {{
    {Degree::One, '1', "y = ax + b", "", true, LineReading, LineY, DrawLine, LineAxes, LineMeets},
    {Degree::Two, '2', "y = ax²", "2", false, ParabolaReading, ParabolaY,
     [](Canvas& canvas, const ViewGeometry& view, int plotLineWidth, TColor color, float a, float) {
         DrawParabola(canvas, view, plotLineWidth, color, a);
     },
     ParabolaAxes, ParabolaMeets},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < DegreeTable.size(); ++i)
            if (DegreeTable[i].degree != static_cast<Degree>(i)) return false;
        return true;
    }(),
    "a degree's rules stand at its value");

// The degree buttons of a row.
constexpr int DegreesPerRow = static_cast<int>(DegreeTable.size());

// The degree of every row when the window opens.
constexpr Degree StartDegree = Degree::Two;

constexpr const DegreeRules& RulesOf(Degree degree)
{
    return DegreeTable[static_cast<std::size_t>(degree)];
}

// The index of a degree's button within its row, 0 for the top one.
constexpr int ButtonIndex(Degree degree) { return static_cast<int>(degree); }

}  // namespace sorinda
