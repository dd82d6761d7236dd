/*
 * Puts the exact edges from ShownAreaOf into one Japanese sentence, x from left to right, then y
 * from bottom to top.
 */
#include "core/view/shown_area.h"

#include "core/view/number_text.h"
#include "core/view/view_mapping.h"

namespace sorinda {

std::string ShownAreaSentence(const ViewGeometry& view)
{
    const ShownArea area = ShownAreaOf(view);
    return "表示範囲: x は " + RangeText(area.left) + " から " + RangeText(area.right) + "、y は " +
           RangeText(area.bottom) + " から " + RangeText(area.top) + "。";
}

}  // namespace sorinda
