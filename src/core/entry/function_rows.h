#pragma once

namespace sorinda {

constexpr int VK_RETURN = 13;

enum class Box { A, B };

// An entry box of the function rows: row 1..10 and which of its two boxes.
struct BoxRef {
    int row = 1;
    Box box = Box::A;
    friend bool operator==(const BoxRef&, const BoxRef&) = default;
};

// Where Enter moves the focus from a box: A to its own B in degree 1, otherwise
// on to the next row's A box, row 10 wrapping to row 1.
BoxRef EnterChainTarget(BoxRef from, bool degree1);

}  // namespace sorinda
