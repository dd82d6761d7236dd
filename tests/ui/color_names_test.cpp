#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>
#include <array>
#include <string>

#include "core/entry/function_rows.h"
#include "core/view/description.h"
#include "settings/color_box.h"

namespace sorinda {
namespace {

// The colour the picture's description gives row `row` drawn in its own colour.
QString DescribedColor(int row)
{
    std::array<FunctionRow, RowCount> rows{};
    rows[static_cast<std::size_t>(row - 1)] = {true, Degree::One, "1", "1",
                                               RowColors[static_cast<std::size_t>(row - 1)].color};
    const QString text =
        QString::fromStdString(DescribeGraph(ComputeGeometry(2, 534, 495, 50, 50), [&rows](int n) {
            return rows.at(static_cast<std::size_t>(n - 1));
        }));
    const QString start = QString("関数 %1（").arg(row);
    const qsizetype from = text.indexOf(start) + start.size();
    return text.mid(from, text.indexOf("）", from) - from);
}

// A colour list with a row's colour selected says the name the description gives it:
// an entry's own, or its custom entry's with that name added.
TEST(ColorNamesTest, TheDescriptionAndTheColourListNameEveryRowColourAlike)
{
    QWidget parent;
    TColorBox box(&parent);
    for (int row = 1; row <= RowCount; ++row) {
        SCOPED_TRACE(row);
        const QString described = DescribedColor(row);
        box.SetSelected(RowColors[static_cast<std::size_t>(row - 1)].color);
        const QString spoken =
            QAccessible::queryAccessibleInterface(&box)->text(QAccessible::Description);
        if (box.currentIndex() != 0) {
            EXPECT_EQ(box.currentText(), described);
            EXPECT_EQ(spoken, described);
        } else {
            EXPECT_EQ(spoken, "カスタム...（" + described + "）");
        }
    }
}

}  // namespace
}  // namespace sorinda
