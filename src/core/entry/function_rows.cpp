#include "core/entry/function_rows.h"

namespace sorinda {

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
    if (key == 'H') return ToggleCurve{};
    for (const DegreeRules& rules : DegreeTable)
        if (key == rules.key) return rules.degree;
    return std::nullopt;
}

std::string RowKeyAnnouncement(int row, RowKeyCommand command, bool curveShown, bool textEmptied)
{
    const std::string name = "関数 " + std::to_string(row);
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
