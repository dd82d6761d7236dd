#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "core/exact/number.h"
#include "core/exact/surd.h"

namespace sorinda {

// The kind of function a row draws; its values stand beside their rules in
// DegreeTable (degree.h).
enum class Degree;

// A row's curve with its coefficients as typed (b unused where its kind has none).
struct Curve {
    // The first kind, y = a·x + b.
    Degree degree{};
    Number a;
    Number b;
};

// The same curve as the lowest kind that draws it: a·x² with a = 0 is the line y = 0.
Curve Simplest(const Curve& curve);

struct Point {
    Number x;
    Number y;
};

Point Origin();

// A point whose coordinates are u + v·√r with the same r.
struct SurdPoint {
    Surd x;
    Surd y;
};

using MeetingPoint = std::variant<Point, SurdPoint>;

// Where a meeting point lies, approximately, for ordering and the visible area.
long double ApproxX(const MeetingPoint& p);
long double ApproxY(const MeetingPoint& p);

// The turning point of a curve, and the way it opens: 1 up, −1 down.
struct Vertex {
    Point at;
    int opening = 0;
};

// A curve against the axes: its vertex, or it lies on the x axis, or where it
// crosses each (no x crossing and a y crossing: it runs beside the x axis).
struct AxisFacts {
    std::optional<Vertex> vertex;
    bool onXAxis = false;
    std::vector<Point> xCrossings;
    std::optional<Point> yCrossing;
};

AxisFacts AxesOf(const Curve& curve);

// A part of the plane, as graph coordinates.
struct Bounds {
    long double left = 0;
    long double right = 0;
    long double bottom = 0;
    long double top = 0;

    bool Contains(long double x, long double y) const
    {
        return x >= left && x <= right && y >= bottom && y <= top;
    }
};

// Where a curve leaves a part of the plane over its width: wholly above or below
// it, or by which of its edges.
struct Leaving {
    bool above = false;
    bool below = false;
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
};

Leaving LeavingOf(const Curve& curve, const Bounds& bounds);

// How two curves meet, and where.
struct Meeting {
    enum class Way {
        Apart,     // no common point
        Parallel,  // two parallel lines
        Same,      // one curve
        AtVertex,  // they touch at their common vertex, the origin
        Touch,
        Cross,
    };
    Way way = Way::Apart;
    // From left to right.
    std::vector<MeetingPoint> points;
};

Meeting MeetingOf(const Curve& p, const Curve& q);

// Meeting points in the order a meeting gives them, from left to right.
std::vector<MeetingPoint> FromLeftToRight(std::vector<Point> points);

}  // namespace sorinda
