/*
 * Builds the editors for one scenario record's actions and picks which groups to show from the
 * feature flags and counts read under the mutex. Each generic editor gets a pointer into the
 * record at its byte offset and writes through that pointer. The CAN actions are plain check boxes
 * instead: their bits are copied from bytes 46 to 49 at construction and go back into the record
 * only in accepted. The offsets are 15 for the call, 16 to 19 for digital outputs, 20 for the SMS
 * recipient, 21 to 39 for the SMS text, 41 for the photo, 42 to 45 for external outputs and 46 to
 * 49 for the CAN bits.
 */
#include "action_dialog.h"

#include "check_edit_widget.h"
#include "combo_widget.h"
#include "fieldwidth.h"
#include "line_edit_widget.h"
#include "csystem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A usable record must reach byte 49, the last CAN byte, so it holds at least 50 bytes.
constexpr int RecordSize = 50;
constexpr int MinimumWidth = 650;
// What the SMS text box is wide enough for: 19 characters of an upper-case text, so a typed text of
// that length shows whole.
const QString SmsSample = QStringLiteral("ПРЕВЫШЕНИЕ СКОРОСТИ");

// A CAN action is one bit of one record byte. The byte runs from 46 to 49 and indexes canBits as
// byte minus 46.
struct CanAction {
    const char *text;
    uint8_t byte;
    uint8_t bit;
};

// The order the dialog shows them; the engine pair runs against the bit order.
const CanAction CanActions[] = {
    {QT_TRANSLATE_NOOP("action_dialog", "Вспышка поворотников"), 46, 0},
    {QT_TRANSLATE_NOOP("action_dialog", "Закрыть все двери"), 46, 1},
    {QT_TRANSLATE_NOOP("action_dialog", "Открыть все двери"), 46, 2},
    {QT_TRANSLATE_NOOP("action_dialog", "Открыть дверь водителя"), 46, 3},
    {QT_TRANSLATE_NOOP("action_dialog", "Подать сигнал клаксона"), 46, 4},
    {QT_TRANSLATE_NOOP("action_dialog", "Открыть багажник"), 46, 5},
    {QT_TRANSLATE_NOOP("action_dialog", "Запустить двигатель"), 46, 7},
    {QT_TRANSLATE_NOOP("action_dialog", "Остановить двигатель"), 46, 6},
    {QT_TRANSLATE_NOOP("action_dialog", "Запустить webasto"), 47, 0},
    {QT_TRANSLATE_NOOP("action_dialog", "Остановить webasto"), 47, 1},
    {QT_TRANSLATE_NOOP("action_dialog", "Эмуляция открытия двери водителя"), 47, 2},
    {QT_TRANSLATE_NOOP("action_dialog", "Вспышка поворотникоов и клаксон"), 47, 3},
    {QT_TRANSLATE_NOOP("action_dialog", "Закрытие окон 3 секунды"), 47, 4},
    {QT_TRANSLATE_NOOP("action_dialog", "Закрытие окон 7 секунд"), 47, 5},
    {QT_TRANSLATE_NOOP("action_dialog", "Закрытие окон 11 секунд"), 47, 6},
    {QT_TRANSLATE_NOOP("action_dialog", "Закрытие окон 15 секунд"), 47, 7},
    {QT_TRANSLATE_NOOP("action_dialog", "Закрытие окон 19 секунд"), 48, 0},
    {QT_TRANSLATE_NOOP("action_dialog", "Закрытие окон 23 секунды"), 48, 1},
    {QT_TRANSLATE_NOOP("action_dialog", "Закрытие окон 29 секунд"), 48, 2},
    {QT_TRANSLATE_NOOP("action_dialog", "Открытие окон 3 секунды"), 48, 3},
    {QT_TRANSLATE_NOOP("action_dialog", "Открытие окон 7 секунд"), 48, 4},
    {QT_TRANSLATE_NOOP("action_dialog", "Открытие окон 11 секунд"), 48, 5},
    {QT_TRANSLATE_NOOP("action_dialog", "Открытие окон 15 секунд"), 48, 6},
    {QT_TRANSLATE_NOOP("action_dialog", "Открытие окон 19 секунд"), 48, 7},
    {QT_TRANSLATE_NOOP("action_dialog", "Открытие окон 23 секунды"), 49, 0},
    {QT_TRANSLATE_NOOP("action_dialog", "Открытие окон 29 секунд"), 49, 1},
};

} // namespace

action_dialog::action_dialog(QMutex *mutex, CSystem *block, uint8_t n, QWidget *parent)
    : QDialog(parent), m_mutex(mutex), m_block(block)
{
    bool voice = false;
    bool camera = false;
    int digitalOuts = 0;
    int extOuts = 0;
    int phones = 0;
    uint8_t canBits[4] = {};
    {
        QMutexLocker lock(m_mutex);
        // When Find_setting returns less than RecordSize the record is dropped, so no editor or
        // CAN write reaches past its end.
        if (m_block->Find_setting(4001, n, &m_record) < RecordSize)
            m_record = nullptr;
        voice = m_block->features.get(17) != 0;
        camera = m_block->features.get(4) != 0;
        m_can = m_block->features.get(9) != 0;
        digitalOuts = m_block->counts.digitalOutCount;
        extOuts = m_block->counts.extBoardOutCount;
        phones = m_block->counts.authPhoneCount;
        // The CAN bits are copied while the lock is held, and the check boxes are later set from
        // this copy without the lock.
        if (m_record)
            std::copy(m_record + 46, m_record + 50, canBits);
    }
    // A record the device lacks leaves every editor without storage.
    auto at = [this](int offset) { return m_record ? m_record + offset : nullptr; };

    setWindowTitle(tr("Настройки сценария %1").arg(int(n) + 1));
    // The groups scroll: with CAN rows they are taller than a small screen, and "Ok" stays below them.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *groups = new QWidget(scroll);
    groups->setObjectName(QStringLiteral("groups"));
    auto *layout = new QVBoxLayout(groups);
    layout->setContentsMargins(0, 0, 0, 0);

    // Every check editor uses data type 1 and has a check box. When spin is set it also gets a
    // spin box bounded by min and max.
    auto checkEditor = [&](const QString &label, int offset, int32_t min, int32_t max, bool spin) {
        CheckEditDescr_t d;
        d.label = label;
        d.value = at(offset);
        d.data_type = 1;
        d.min = min;
        d.max = max;
        d.has_check_box = true;
        d.has_spin_box = spin;
        return new check_edit_widget(m_mutex, d, groups);
    };
    auto place = [](QBoxLayout *into, check_edit_widget *editor) {
        into->addWidget(editor);
        editor->Get_data();
    };
    // Builds two rows, one to switch on and one to switch off. Each row puts the output number at
    // its offset and the duration in the next byte, so digital outputs use 16 and 17, then 18 and
    // 19. The output number runs from 1 to count and the duration from 1 to 255.
    auto outputRows = [&](const QString &on, int onAt, const QString &off, int offAt, int count) {
        const QString time = tr("На время, с:");
        for (const auto &row : {qMakePair(on, onAt), qMakePair(off, offAt)}) {
            auto *line = new QHBoxLayout;
            layout->addLayout(line);
            place(line, checkEditor(row.first, row.second, 1, count, true));
            place(line, checkEditor(time, row.second + 1, 1, 255, true));
        }
    };

    if (voice)
        place(layout, checkEditor(tr("Звонок на авторизованный номер"), 15, 1, 10, true));
    if (digitalOuts)
        outputRows(tr("Включить цифровой выход:"), 16, tr("Выключить цифровой выход:"), 18, digitalOuts);
    if (extOuts)
        outputRows(tr("Включить внешний цифровой выход:"), 42, tr("Выключить внешний цифровой выход:"), 44, extOuts);
    if (phones) {
        auto *line = new QHBoxLayout;
        layout->addLayout(line);
        ComboDescr_t recipient;
        recipient.label = tr("Отправить СМС на номер");
        recipient.value = at(20);
        recipient.data_type = 1;
        recipient.tooltip = tr("Отправка СМС на один из авторизованных телефонных номеров");
        recipient.items << tr("Не отправлять");
        // With three phones the list reads the no-SMS item, then 1, 2 and 3, so each phone's
        // position in the list equals its number.
        for (int i = 1; i <= phones; ++i)
            recipient.items << QStringLiteral("%1").arg(i);
        auto *recipientEditor = new combo_widget(m_mutex, recipient, groups);
        line->addWidget(recipientEditor);
        recipientEditor->Get_data();
        // The list as wide as its longest item, the "no SMS" one.
        if (QComboBox *list = recipientEditor->findChild<QComboBox *>())
            list->setMinimumWidth(std::max(list->minimumWidth(), list->sizeHint().width()));
        // 19 bytes: the text's 20th byte stays its terminating zero.
        LineEditDescr_t text;
        text.label = tr("Текст СМС:");
        text.value = at(21);
        text.size = 19;
        text.kind = 0;
        auto *textEditor = new line_edit_widget(m_mutex, text, groups);
        line->addWidget(textEditor);
        textEditor->Get_data();
        FieldWidth::hold(textEditor, SmsSample);
    }
    if (camera)
        place(layout, checkEditor(tr("Сделать фото"), 41, 0, 0, false));
    if (m_can) {
        for (const CanAction &action : CanActions) {
            auto *line = new QHBoxLayout;
            line->setContentsMargins(10, 0, 0, 0);
            auto *box = new QCheckBox(groups);
            // Engine start is byte 46, bit 7: canBits[0] shifted right by 7 and masked with 1 sets
            // the box.
            box->setChecked((canBits[action.byte - 46] >> action.bit) & 1);
            line->addWidget(box);
            line->addWidget(new QLabel(tr(action.text), groups));
            line->addStretch(1);
            layout->addLayout(line);
            // Boxes are appended in table order, and accepted relies on that order to pair box i
            // with CanActions[i].
            m_canBoxes.append(box);
        }
    }

    layout->addStretch(1);
    scroll->setWidget(groups);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(scroll, 1);
    auto *bottom = new QHBoxLayout;
    auto *ok = new QPushButton(tr("Ok"), this);
    bottom->addWidget(ok);
    outer->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, &action_dialog::accepted);

    // Wide enough for the groups' own minimum with the scroll bar beside them; the scroll area alone
    // would let the layout squeeze the editors. Measured with the style's own sizes.
    ensurePolished();
    // Size hints and the scroll bar width are read after ensurePolished, so they come from the
    // style actually applied.
    const int scrollBar = scroll->verticalScrollBar()->sizeHint().width();
    scroll->setMinimumWidth(groups->minimumSizeHint().width() + scrollBar);
    // The dialog is never narrower than 650, even when the layout's own minimum is smaller.
    setMinimumWidth(std::max(MinimumWidth, outer->minimumSize().width()));

    // All the groups when the screen has room for them, else the screen's available height less the title
    // bar the window manager adds.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    // screenAt returns null when the cursor is on no screen. primaryScreen can also be null, and
    // then the full wanted height is used.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QMargins margins = outer->contentsMargins();
    const int wanted = margins.top() + groups->sizeHint().height() + outer->spacing() + bottom->sizeHint().height()
                       + margins.bottom();
    int height = wanted;
    // Example: a wanted height of 1150 on a screen with 900 available and a 30-pixel title bar
    // gives 870, and the scroll area takes the rest.
    if (screen)
        height = std::min(wanted, screen->availableGeometry().height() - style()->pixelMetric(QStyle::PM_TitleBarHeight));
    // The height never drops below the layout's minimum hint, so on a very short screen the window
    // can extend past it.
    resize(std::max(minimumWidth(), sizeHint().width()), std::max(height, minimumSizeHint().height()));
}

void action_dialog::accepted()
{
    // Without CAN support there are no boxes, and without a record there is nothing to write, so
    // either case goes straight to accept.
    if (m_can && m_record) {
        QMutexLocker lock(m_mutex);
        for (int i = 0; i < m_canBoxes.size(); ++i) {
            const CanAction &action = CanActions[i];
            const uint8_t mask = uint8_t(1u << action.bit);
            uint8_t &byte = m_record[action.byte];
            // Only the action's own bit changes. Bit 3 gives mask 0x08, which is set when the box
            // is checked and cleared otherwise, so the other bits of bytes 46 to 49 keep their
            // values.
            byte = m_canBoxes.at(i)->isChecked() ? uint8_t(byte | mask) : uint8_t(byte & ~mask);
        }
    }
    accept();
}
