#include "core/entry/function_rows.h"

namespace sorinda {

BoxRef EnterChainTarget(BoxRef from, bool degree1)
{
    if (from.box == Box::A && degree1) return {from.row, Box::B};
    return {from.row % RowCount + 1, Box::A};
}

std::optional<BoxRef> KeyDownTarget(BoxRef from, int key, bool degree1)
{
    if (key != Key::Enter) return std::nullopt;
    return EnterChainTarget(from, degree1);
}

std::optional<RowKeyCommand> RowKeyCommandFor(int key, bool alt, bool ctrlOrMeta)
{
    if (!alt || ctrlOrMeta) return std::nullopt;
    switch (key) {
        case '1':
            return RowKeyCommand::Degree1;
        case '2':
            return RowKeyCommand::Degree2;
        case 'H':
            return RowKeyCommand::ToggleCurve;
        default:
            return std::nullopt;
    }
}

std::string RowKeyAnnouncement(int row, RowKeyCommand command, bool curveShown)
{
    const std::string name = "関数 " + std::to_string(row);
    switch (command) {
        case RowKeyCommand::Degree1:
            return name + " を y = ax + b にしました";
        case RowKeyCommand::Degree2:
            return name + " を y = ax² にしました";
        case RowKeyCommand::ToggleCurve:
            return name + (curveShown ? " のグラフを表示しました" : " のグラフを隠しました");
    }
    return name;
}

bool LeavesBox(std::optional<BoxRef> from, std::optional<BoxRef> to)
{
    return from.has_value() && from != to;
}

int DegreeButton(int row, bool degree1) { return degree1 ? 2 * row - 1 : 2 * row; }

int DegreeButtonRow(int button) { return (button + 1) / 2; }

std::vector<RowChange> DegreeSwitch(int button, bool bBoxHasFocus)
{
    const int row = DegreeButtonRow(button);
    const bool degree1 = button % 2 == 1;
    auto shown = [](bool visible) { return visible ? RowAction::Show : RowAction::Hide; };
    std::vector<RowChange> changes = {
        {row, RowPart::SquareLabel, shown(!degree1)},
        {row, RowPart::PlusLabel, shown(degree1)},
    };
    if (!degree1 && bBoxHasFocus) changes.push_back({row, RowPart::BoxA, RowAction::Focus});
    changes.push_back({row, RowPart::BoxB, shown(degree1)});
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
