#include "core/entry/function_rows.h"

namespace sorinda {

BoxRef EnterChainTarget(BoxRef from, bool degree1)
{
    if (from.box == Box::A && degree1) return {from.row, Box::B};
    return {from.row % 10 + 1, Box::A};
}

}  // namespace sorinda
