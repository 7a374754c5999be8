#include "hexfieldwidth.h"

#include "line_edit_widget.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {
// QLineEdit's own margin on each side of its text.
constexpr int TextMargin = 2;
// The cursor standing after the last digit.
constexpr int CursorRoom = 2;
}

void HexFieldWidth::fit(line_edit_widget *editor, int digits, int width)
{
    QLineEdit *edit = editor->findChild<QLineEdit *>();
    if (!edit)
        return;
    const QFontMetrics fm = edit->fontMetrics();
    int digitWidth = 0;
    for (QChar c : QStringLiteral("0123456789ABCDEF"))
        digitWidth = std::max(digitWidth, fm.horizontalAdvance(c));
    const QMargins text = edit->textMargins();
    const int contents = digits * digitWidth + 2 * TextMargin + CursorRoom + text.left() + text.right();

    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const int needed = edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(contents, fm.height()), edit)
                               .width();
    edit->setMinimumWidth(std::max(edit->minimumWidth(), needed));
    editor->setFixedWidth(std::max(width, editor->minimumSizeHint().width()));
}
