#pragma once

namespace sorinda {

// Where the picture goes on the printed page, in the printer's device pixels.
// right and bottom are exclusive edges: the picture covers right - left columns.
struct PrintRect {
    int left;
    int top;
    int right;
    int bottom;
};

// Margins of 200 device pixels at left and top; the picture spans to 200 pixels
// short of the right edge and keeps the bottom at right * height / width.
// Throws EZeroDivide when width is 0.
PrintRect ComputePrintRect(int pageWidth, int width, int height);

// A difference of two edges, wrapped to 32 bits as the edges themselves are.
int EdgeSpan(int from, int to);

}  // namespace sorinda
