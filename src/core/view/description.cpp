#include "core/view/description.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "core/base/color_names.h"
#include "core/base/errors.h"
#include "core/entry/function_rows.h"
#include "core/kind/curve.h"
#include "core/view/number_text.h"
#include "core/view/read_curve.h"
#include "core/view/shown_area.h"
#include "core/view/view_mapping.h"

namespace sorinda {

namespace {

std::string Joined(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : std::string(separator)) + part;
    return text;
}

std::string Outside(const std::string& text, long double x, long double y, const Bounds& area)
{
    return area.Contains(x, y) ? text : text + "（表示範囲の外）";
}

std::string PointText(const MeetingPoint& point, const Bounds& area)
{
    return Outside(PointText(point), ApproxX(point), ApproxY(point), area);
}

std::string PointsText(const std::vector<MeetingPoint>& points, const Bounds& area)
{
    std::vector<std::string> texts;
    for (const MeetingPoint& p : points) texts.push_back(PointText(p, area));
    return Joined(texts, " と ");
}

std::string OriginText(const Bounds& area)
{
    return "原点 " + PointText(Point{Whole(0), Whole(0)}, area);
}

bool AtOrigin(const Point& p) { return Sign(p.x) == 0 && Sign(p.y) == 0; }

std::string Term(const Number& c, std::string_view symbol)
{
    if (c.exact && c.exact->den == 1 && Abs(c.exact->num) == 1)
        return (c.exact->num < 0 ? std::string(MinusSign) : "") + std::string(symbol);
    return CoefficientText(c) + std::string(symbol);
}

// The power of x that a stands before, as the degree's formula writes it ("x²").
std::string_view PowerOfX(const DegreeRules& rules)
{
    std::string_view formula = rules.formula;
    formula.remove_prefix(std::string_view("y = a").size());
    if (rules.hasB) formula.remove_suffix(std::string_view(" + b").size());
    return formula;
}

std::string EquationText(const Curve& c)
{
    const DegreeRules& rules = RulesOf(c.degree);
    if (rules.hasB && Sign(c.a) == 0) return "y = " + CoefficientText(c.b);
    std::string text = "y = " + Term(c.a, PowerOfX(rules));
    if (!rules.hasB) return text;
    if (Sign(c.b) > 0) text += " + " + CoefficientText(c.b);
    if (Sign(c.b) < 0) text += " − " + CoefficientText(-c.b);
    return text;
}

std::string AxesText(const Curve& c, const Bounds& area)
{
    const AxisFacts facts = AxesOf(c);
    if (facts.vertex) {
        const Point& at = facts.vertex->at;
        return "頂点は" + (AtOrigin(at) ? OriginText(area) : PointText(at, area)) + " で、" +
               (facts.vertex->opening > 0 ? "上" : "下") + "に開いています。";
    }
    if (facts.onXAxis) return "x 軸と重なっています。";
    const std::string yAxis = "y 軸と " + PointText(*facts.yCrossing, area);
    if (facts.xCrossings.empty()) return "x 軸に平行で、" + yAxis + " で交わります。";
    if (AtOrigin(*facts.yCrossing) && facts.xCrossings.size() == 1)
        return OriginText(area) + " を通ります。";
    std::vector<std::string> xAxis;
    for (const Point& p : facts.xCrossings) xAxis.push_back(PointText(p, area));
    return "x 軸と " + Joined(xAxis, " と ") + "、" + yAxis + " で交わります。";
}

std::string EdgesText(const Curve& c, const Bounds& area)
{
    const Leaving leaving = LeavingOf(c, area);
    if (leaving.above) return "表示範囲より上にあり、見えません。";
    if (leaving.below) return "表示範囲より下にあり、見えません。";
    std::vector<std::string> edges;
    if (leaving.top) edges.emplace_back("上端");
    if (leaving.bottom) edges.emplace_back("下端");
    if (leaving.left) edges.emplace_back("左端");
    if (leaving.right) edges.emplace_back("右端");
    return Joined(edges, "、") + "で表示範囲の外に出ます。";
}

std::string MeetingText(const Curve& p, const Curve& q, const Bounds& area)
{
    const Meeting meeting = MeetingOf(p, q);
    switch (meeting.way) {
        case Meeting::Way::Apart:
            return "交わりません。";
        case Meeting::Way::Parallel:
            return "平行で、交わりません。";
        case Meeting::Way::Same:
            return "重なっています。";
        case Meeting::Way::AtVertex:
            return OriginText(area) + " で接します。";
        case Meeting::Way::Touch:
            return PointsText(meeting.points, area) + " で接します。";
        case Meeting::Way::Cross:
            break;
    }
    return PointsText(meeting.points, area) + " で交わります。";
}

std::string RowColorName(TColor color)
{
    if (const std::optional<std::string_view> name = NameOfColor(color)) return std::string(*name);
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, color, 16);
    return "色 0x" + std::string(buffer, result.ptr);
}

Bounds BoundsOf(const ShownArea& area)
{
    return {area.left.approx, area.right.approx, area.bottom.approx, area.top.approx};
}

struct DescribedRow {
    int row;
    Curve curve;
};

}  // namespace

std::string DescribeGraph(const ViewGeometry& view, const RowReader& rows, char decimalSeparator)
{
    const Bounds area = BoundsOf(ShownAreaOf(view));
    std::vector<std::string> lines;
    std::vector<DescribedRow> drawn;
    for (int n = 1; n <= RowCount; ++n) {
        const FunctionRow row = rows(n);
        const std::string name = FunctionRowName(n) + "（" + RowColorName(row.color) + "）";
        std::optional<ReadCurve> read;
        try {
            read = ReadCurveOf(row, decimalSeparator);
        } catch (const Exception& error) {
            lines.push_back(name + "で描画が止まりました: " + DisplayMessage(error.what()));
            if (n < RowCount) lines.push_back(FunctionRowName(n + 1) + " から後は描かれていません。");
            break;
        }
        if (!read) continue;
        if (read->alongXAxis) {
            lines.push_back(name + ": a が有限の数でないため、x 軸の上に描かれています。" +
                            EdgesText(read->curve, area));
        } else {
            lines.push_back(name + ": " + EquationText(read->curve) + "。" +
                            AxesText(read->curve, area) + EdgesText(read->curve, area));
        }
        drawn.push_back({n, read->curve});
    }
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            const std::string meeting = MeetingText(drawn[i].curve, drawn[j].curve, area);
            // A point is set off by a blank, as in the other sentences.
            lines.push_back(FunctionRowName(drawn[i].row) + " と" + FunctionRowName(drawn[j].row) + " は" +
                            (meeting.starts_with("(") ? " " : "") + meeting);
        }
    }
    if (drawn.empty() && lines.empty()) lines.emplace_back("描かれている関数はありません。");
    lines.push_back(ShownAreaSentence(view));
    return Joined(lines, "\n");
}

std::string DescribeGraph(const Scene& scene)
{
    return DescribeGraph(scene.view, scene.Rows(), scene.decimalSeparator);
}

}  // namespace sorinda
