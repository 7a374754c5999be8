// HexFieldWidth: room for every digit of a hexadecimal identifier field.
#pragma once

class line_edit_widget;

class HexFieldWidth {
public:
    // Fixes the editor at `width` pixels, or wider when its label and all
    // `digits` hexadecimal digits of its field need more, and keeps the field
    // itself at least as wide as its digits.
    static void fit(line_edit_widget *editor, int digits, int width);
};
