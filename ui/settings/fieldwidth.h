// FieldWidth: room in a line editor's field for the longest text it is meant to hold.
#pragma once

class QString;
class line_edit_widget;

class FieldWidth {
public:
    // Keeps the editor's field at least as wide as `sample` needs.
    static void hold(line_edit_widget *editor, const QString &sample);
    // Fixes the editor at `width` pixels, or wider when its label and all
    // `digits` hexadecimal digits of its field need more, and keeps the field
    // itself at least as wide as its digits.
    static void fitHex(line_edit_widget *editor, int digits, int width);
};
