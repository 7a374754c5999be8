/*
 * Works out how wide a line editor's inner QLineEdit must be to show a given text and raises the
 * editor's minimum width to that, never lowering it. The text's pixel width comes from the font
 * metrics; the line edit's margins and cursor room are added, and the style then turns the result
 * into the size of a framed line edit.
 */
#include "fieldwidth.h"

#include "line_edit_widget.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {
// QLineEdit's own margin on each side of its text.
constexpr int TextMargin = 2;
// The cursor standing after the last character.
constexpr int CursorRoom = 2;

// The field's width for a text `textWidth` pixels wide.
int fieldWidth(QLineEdit *edit, int textWidth)
{
    const QMargins text = edit->textMargins();
    const int contents = textWidth + 2 * TextMargin + CursorRoom + text.left() + text.right();
    QStyleOptionFrame option;
    option.initFrom(edit);
    // The style adds the frame to the width only when the option carries its line width.
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    return edit->style()
            ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(contents, edit->fontMetrics().height()), edit)
            .width();
}

void widen(QLineEdit *edit, int textWidth)
{
    // max keeps any larger minimum already set, such as the constructor's 100.
    edit->setMinimumWidth(std::max(edit->minimumWidth(), fieldWidth(edit, textWidth)));
}
} // namespace

void FieldWidth::hold(line_edit_widget *editor, const QString &sample)
{
    // Takes the first QLineEdit child; without one, nothing changes.
    if (QLineEdit *edit = editor->findChild<QLineEdit *>())
        widen(edit, edit->fontMetrics().horizontalAdvance(sample));
}

void FieldWidth::fitHex(line_edit_widget *editor, int digits, int width)
{
    if (QLineEdit *edit = editor->findChild<QLineEdit *>()) {
        int digitWidth = 0;
        // Uses the widest hex digit, so any digits fit in a proportional font.
        for (QChar c : QStringLiteral("0123456789ABCDEF"))
            digitWidth = std::max(digitWidth, edit->fontMetrics().horizontalAdvance(c));
        widen(edit, digits * digitWidth);
    }
    // minimumSizeHint already counts the label and the widened field, so a `width` that is too
    // small gives way to them.
    editor->setFixedWidth(std::max(width, editor->minimumSizeHint().width()));
}
