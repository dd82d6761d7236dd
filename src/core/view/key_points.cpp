/*
 * Collects the points of a scene worth naming and finds the one nearest to a pixel. Each row that
 * is drawn first gives its vertex and axis crossings, then each pair of drawn rows gives its
 * meetings. Places merges whatever falls on the same point, so one point carries several facts but
 * yields one text. Order matters: places and facts keep the order in which they were added, and a
 * place's text is made only after everything has been added.
 */
#include "core/view/key_points.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <variant>

#include "core/base/errors.h"
#include "core/entry/function_rows.h"
#include "core/view/number_text.h"
#include "core/view/read_curve.h"

namespace sorinda {

namespace {

// What a row has at a point; meetings last, as the description names them.
enum class Role { Vertex, Origin, XAxis, YAxis, Cross, Touch };

struct Fact {
    Role role;
    std::vector<int> rows;
};

// One point with at most one Fact per role; a further row with the same role joins that fact's
// rows.
struct Place {
    MeetingPoint at;
    std::vector<Fact> facts;
};

// One coordinate as u + v·√r, where it is exact.
struct ExactCoordinate {
    // A rational value has v = 0 and r = 0, which lets the memberwise comparison serve as equality
    // of values.
    Rational u;
    Rational v;
    Int r = 0;

    friend bool operator==(const ExactCoordinate&, const ExactCoordinate&) = default;
};

std::optional<ExactCoordinate> ExactOf(const Number& n)
{
    if (!n.exact) return std::nullopt;
    return ExactCoordinate{*n.exact, {}, 0};
}

std::optional<ExactCoordinate> ExactOf(const Surd& s)
{
    // With v = 0 the root has no effect, so r is dropped; otherwise 2 + 0·√5 and 2 + 0·√3 would
    // compare as different.
    if (s.v.num == 0) return ExactCoordinate{s.u, {}, 0};
    return ExactCoordinate{s.u, s.v, s.r};
}

std::optional<ExactCoordinate> ExactX(const MeetingPoint& p)
{
    // Both kinds of point have x and y, and the type of the coordinate picks the ExactOf overload.
    return std::visit([](const auto& q) { return ExactOf(q.x); }, p);
}

std::optional<ExactCoordinate> ExactY(const MeetingPoint& p)
{
    return std::visit([](const auto& q) { return ExactOf(q.y); }, p);
}

bool Near(long double a, long double b)
{
    // The tolerance is absolute up to |a| = 1 and relative beyond: 1e-9 at 0.5, but 1e-6 at 1000.
    return std::fabs(a - b) <= 1e-9L * std::max(1.0L, std::fabs(a));
}

// Exactly where both are exact; else as near as the approximations can tell.
bool SamePlace(const MeetingPoint& p, const MeetingPoint& q)
{
    const auto px = ExactX(p), qx = ExactX(q), py = ExactY(p), qy = ExactY(q);
    // All four coordinates must be exact for the exact test; a single inexact one moves the whole
    // comparison to the approximations.
    if (px && qx && py && qy) return *px == *qx && *py == *qy;
    return Near(ApproxX(p), ApproxX(q)) && Near(ApproxY(p), ApproxY(q));
}

std::string Joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : std::string(separator)) + part;
    return text;
}

std::vector<std::string> Names(const std::vector<int>& rows)
{
    std::vector<std::string> names;
    for (int row : rows) names.push_back(FunctionRowName(row));
    return names;
}

// "関数 1 と関数 2", "関数 1、関数 2 と関数 3".
std::string MeetingNames(const std::vector<int>& rows)
{
    std::vector<std::string> names = Names(rows);
    // rows must not be empty, since the last name is taken off to follow と.
    const std::string last = names.back();
    names.pop_back();
    return names.empty() ? last : Joined(names, "、") + " と" + last;
}

std::string FactText(const Fact& fact)
{
    const std::string rows = Joined(Names(fact.rows), "、");
    switch (fact.role) {
        case Role::Vertex:
            return MeetingNames(fact.rows) + " の頂点";
        case Role::Origin:
            return rows + " が通る原点";
        case Role::XAxis:
            return rows + " と x 軸の交点";
        case Role::YAxis:
            return rows + " と y 軸の交点";
        case Role::Cross:
            return MeetingNames(fact.rows) + " の交点";
        case Role::Touch:
            break;
    }
    return MeetingNames(fact.rows) + " の接点";
}

bool IsMeeting(Role role) { return role == Role::Cross || role == Role::Touch; }

// A meeting of rows each of which the place names otherwise says nothing more.
bool Implied(const Fact& meeting, const std::vector<Fact>& facts)
{
    // Example: rows 1 and 2 both pass through the origin. The Origin fact already names both, so
    // their crossing there is left out. If row 2 had no fact of its own at the point, the crossing
    // would stay.
    return std::ranges::all_of(meeting.rows, [&](int row) {
        return std::ranges::any_of(facts, [&](const Fact& f) {
            return !IsMeeting(f.role) && std::ranges::find(f.rows, row) != f.rows.end();
        });
    });
}

// Decimals beside a point whose exact form has a root.
bool HasRoot(const MeetingPoint& p)
{
    const auto* surds = std::get_if<SurdPoint>(&p);
    // SurdText must succeed for both coordinates, because PointText otherwise writes decimals
    // already and the addition would repeat them.
    return surds && (surds->x.v.num != 0 || surds->y.v.num != 0) && SurdText(surds->x) &&
           SurdText(surds->y);
}

std::string PlaceText(const Place& place)
{
    std::vector<std::string> facts;
    for (const Fact& fact : place.facts)
        if (!IsMeeting(fact.role) || !Implied(fact, place.facts)) facts.push_back(FactText(fact));
    std::string text = Joined(facts, "、") + " " + PointText(place.at);
    if (HasRoot(place.at))
        text +=
            " ≈ (" + DecimalText(ApproxX(place.at)) + ", " + DecimalText(ApproxY(place.at)) + ")";
    return text;
}

class Places {
public:
    explicit Places(const Bounds& area) : area_(area) {}

    void Add(const MeetingPoint& at, Role role, std::vector<int> rows)
    {
        // Points outside the visible area are dropped here, so callers can pass on whatever they
        // find.
        if (!area_.Contains(ApproxX(at), ApproxY(at))) return;
        auto place =
            std::ranges::find_if(places_, [&](const Place& p) { return SamePlace(p.at, at); });
        if (place == places_.end()) {
            places_.push_back({at, {}});
            // push_back may move the elements and invalidate the end iterator, so the new place is
            // looked up again; the same goes for the fact below.
            place = places_.end() - 1;
        }
        auto fact =
            std::ranges::find_if(place->facts, [&](const Fact& f) { return f.role == role; });
        if (fact == place->facts.end()) {
            place->facts.push_back({role, {}});
            fact = place->facts.end() - 1;
        }
        for (int row : rows)
            if (std::ranges::find(fact->rows, row) == fact->rows.end()) fact->rows.push_back(row);
        // Sorted rows make the names in the text ascend regardless of the order of the Add calls.
        std::ranges::sort(fact->rows);
    }

    const std::vector<Place>& All() const { return places_; }

private:
    Bounds area_;
    std::vector<Place> places_;
};

bool AtOrigin(const Point& p) { return Sign(p.x) == 0 && Sign(p.y) == 0; }

// In the order of the description's sentence on the row's axes.
void AddAxes(Places& places, int row, const Curve& curve)
{
    const AxisFacts facts = AxesOf(curve);
    if (facts.vertex) {
        places.Add(facts.vertex->at, Role::Vertex, {row});
        return;
    }
    // A row lying on the x axis has no single crossing to name. Leaving here also comes before
    // yCrossing is dereferenced.
    if (facts.onXAxis) return;
    // A row such as y = 2x meets both axes in one point. It gets the single Origin fact in place
    // of an XAxis and a YAxis fact at the same spot.
    if (!facts.xCrossings.empty() && AtOrigin(*facts.yCrossing) && facts.xCrossings.size() == 1) {
        places.Add(*facts.yCrossing, Role::Origin, {row});
        return;
    }
    for (const Point& p : facts.xCrossings) places.Add(p, Role::XAxis, {row});
    places.Add(*facts.yCrossing, Role::YAxis, {row});
}

void AddMeeting(Places& places, int p, const Curve& pc, int q, const Curve& qc)
{
    const Meeting meeting = MeetingOf(pc, qc);
    switch (meeting.way) {
        case Meeting::Way::Apart:
        case Meeting::Way::Parallel:
        case Meeting::Way::Same:
            return;
        case Meeting::Way::AtVertex:
            // The common point of this case is the origin, so it is added directly and
            // meeting.points is not consulted.
            places.Add(Origin(), Role::Touch, {p, q});
            return;
        case Meeting::Way::Touch:
        case Meeting::Way::Cross:
            break;
    }
    const Role role = meeting.way == Meeting::Way::Touch ? Role::Touch : Role::Cross;
    for (const MeetingPoint& at : meeting.points) places.Add(at, role, {p, q});
}

struct RowCurve {
    int row;
    Curve curve;
};

}  // namespace

std::vector<KeyPoint> KeyPointsOf(const Scene& scene)
{
    const ShownArea shown = ShownAreaOf(scene.view);
    // Bounds takes its ends as left, right, bottom, top.
    Places places({shown.left.approx, shown.right.approx, shown.bottom.approx, shown.top.approx});
    std::vector<RowCurve> drawn;
    for (int n = 1; n <= RowCount; ++n) {
        std::optional<ReadCurve> read;
        try {
            read = ReadCurveOf(scene.rows[static_cast<std::size_t>(n - 1)], scene.decimalSeparator);
        } catch (const Exception&) {
            // A row that cannot be read ends the repaint, so later rows are left out too, while
            // the rows before it keep their points.
            break;
        }
        if (!read) continue;
        // A row traced along the x axis gets no axis facts but still takes part in the meetings
        // below.
        if (!read->alongXAxis) AddAxes(places, n, read->curve);
        drawn.push_back({n, read->curve});
    }
    // Starting j after i visits each pair once, with the lower row first. Running after the axis
    // loop puts meetings behind the other facts of a place.
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j)
            AddMeeting(places, drawn[i].row, drawn[i].curve, drawn[j].row, drawn[j].curve);
    std::vector<KeyPoint> points;
    for (const Place& place : places.All())
        points.push_back({place.at, DevicePixelOf(scene.view, ApproxX(place.at), ApproxY(place.at)),
                          PlaceText(place)});
    return points;
}

std::optional<std::size_t> NearestKeyPoint(const std::vector<KeyPoint>& points, int x, int y,
                                           int reach)
{
    std::optional<std::size_t> nearest;
    // Squared distances in 64 bits spare the square root and keep the product of two large pixel
    // offsets from overflowing int.
    std::int64_t best = static_cast<std::int64_t>(reach) * reach;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::int64_t dx = static_cast<std::int64_t>(points[i].pixel.x) - x;
        const std::int64_t dy = static_cast<std::int64_t>(points[i].pixel.y) - y;
        const std::int64_t distance = dx * dx + dy * dy;
        // Equality counts only while nothing is chosen. With reach 5, a point offset by (3, 4) has
        // distance 25 and is accepted, but a later one at 25 does not replace it.
        if (distance < best || (!nearest && distance == best)) {
            best = distance;
            nearest = i;
        }
    }
    return nearest;
}

}  // namespace sorinda
