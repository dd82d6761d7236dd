#include "core/entry/function_rows.h"

namespace sorinda {

namespace {

// With Alt, shows or hides the row's curve.
constexpr char CurveKey = 'H';

// A key of the boxes as its name is written: "Alt+1".
std::string AltKey(char key) { return std::string("Alt+") + key; }

RowPart PartOf(Box box) { return box == Box::A ? RowPart::BoxA : RowPart::BoxB; }

}  // namespace

bool DegreeShows(Degree degree, RowPart part)
{
    const DegreeRules& rules = RulesOf(degree);
    switch (part) {
        case RowPart::SuperscriptLabel:
            return *rules.superscript != '\0';
        case RowPart::PlusLabel:
        case RowPart::BoxB:
            return rules.hasB;
        case RowPart::BoxA:
            return true;
    }
    return false;
}

BoxRef EnterChainTarget(BoxRef from, Degree degree)
{
    if (from.box == Box::A && DegreeShows(degree, RowPart::BoxB)) return {from.row, Box::B};
    return {from.row % RowCount + 1, Box::A};
}

std::optional<BoxRef> KeyDownTarget(BoxRef from, int key, Degree degree)
{
    if (key != Key::Enter) return std::nullopt;
    return EnterChainTarget(from, degree);
}

int CoreKey(int toolkitKey)
{
    if (toolkitKey == ToolkitKey::Return || toolkitKey == ToolkitKey::Enter) return Key::Enter;
    if ((toolkitKey >= '0' && toolkitKey <= '9') || (toolkitKey >= 'A' && toolkitKey <= 'Z'))
        return toolkitKey;
    return Key::None;
}

std::optional<RowKeyCommand> RowKeyCommandFor(int key, bool alt, bool ctrlOrMeta)
{
    if (!alt || ctrlOrMeta) return std::nullopt;
    if (key == CurveKey) return ToggleCurve{};
    for (const DegreeRules& rules : DegreeTable)
        if (key == rules.key) return rules.degree;
    return std::nullopt;
}

std::string FunctionRowName(int row) { return "関数 " + std::to_string(row); }

const char* CoefficientName(Box box) { return box == Box::A ? "a" : "b"; }

std::string BoxName(BoxRef box)
{
    return FunctionRowName(box.row) + " の係数 " + CoefficientName(box.box);
}

std::string CurveCheckName(int row) { return FunctionRowName(row) + " を表示"; }

std::string DegreeButtonName(int row, Degree degree)
{
    const DegreeRules& rules = RulesOf(degree);
    return FunctionRowName(row) + " の次数 " + rules.key + " (" + rules.formula + ")";
}

std::string BoxHelp(Box box)
{
    std::string formulas;
    for (const DegreeRules& rules : DegreeTable) {
        if (!DegreeShows(rules.degree, PartOf(box))) continue;
        formulas = formulas.empty() ? rules.formula : rules.formula + (" または " + formulas);
    }
    std::string keys;
    for (const DegreeRules& rules : DegreeTable)
        keys += AltKey(rules.key) + ": " + rules.formula + "、";
    return formulas + " の " + CoefficientName(box) + "。" + keys + AltKey(CurveKey) +
           ": グラフの表示/非表示、Alt+矢印キー: グラフの移動、F4: 入力アシスト";
}

std::string CurveCheckHelp() { return "入力欄で " + AltKey(CurveKey); }

std::string DegreeButtonHelp(Degree degree) { return "入力欄で " + AltKey(RulesOf(degree).key); }

std::string RowKeyAnnouncement(int row, RowKeyCommand command, bool curveShown, bool textEmptied)
{
    const std::string name = FunctionRowName(row);
    if (const Degree* degree = std::get_if<Degree>(&command)) {
        const std::string switched = name + " を " + RulesOf(*degree).formula + " にしました";
        return textEmptied ? switched + "。係数を消しました。" : switched;
    }
    return name + (curveShown ? " のグラフを表示しました" : " のグラフを隠しました");
}

bool LeavesBox(std::optional<BoxRef> from, std::optional<BoxRef> to)
{
    return from.has_value() && from != to;
}

int DegreeButton(int row, Degree degree)
{
    return DegreesPerRow * (row - 1) + ButtonIndex(degree) + 1;
}

int DegreeButtonRow(int button) { return (button - 1) / DegreesPerRow + 1; }

Degree DegreeOfButton(int button)
{
    return DegreeTable[static_cast<std::size_t>((button - 1) % DegreesPerRow)].degree;
}

std::vector<RowChange> DegreeSwitch(int button, bool bBoxHasFocus)
{
    const int row = DegreeButtonRow(button);
    const Degree degree = DegreeOfButton(button);
    std::vector<RowChange> changes;
    for (RowPart part : {RowPart::SuperscriptLabel, RowPart::PlusLabel, RowPart::BoxB}) {
        const bool shown = DegreeShows(degree, part);
        if (part == RowPart::BoxB && !shown && bBoxHasFocus)
            changes.push_back({row, RowPart::BoxA, RowAction::Focus});
        changes.push_back({row, part, shown ? RowAction::Show : RowAction::Hide});
    }
    changes.push_back({row, RowPart::BoxA, RowAction::Empty});
    changes.push_back({row, RowPart::BoxB, RowAction::Empty});
    return changes;
}

std::vector<RowChange> ClearAllValues()
{
    std::vector<RowChange> changes;
    for (RowPart part : {RowPart::BoxA, RowPart::BoxB})
        for (int row = 1; row <= RowCount; ++row) changes.push_back({row, part, RowAction::Empty});
    return changes;
}

}  // namespace sorinda
