/*
 * Builds the security tab in a tree view. Under one lock it finds the bytes of the PIN, of its
 * protection flag and of each authorised phone and key the device counts, then builds editors
 * bound to those bytes. Every editor gets the same data mutex and reloads on the window's
 * update_set_views signal. The PIN block is top-level row 0. Phone and key groups follow it only
 * when feature 1 is set and the device has such elements, and each of their editors is placed as
 * an index widget under its group row.
 */
#include "securitysettingspage.h"

#include "check_edit_widget.h"
#include "fieldwidth.h"
#include "line_edit_widget.h"
#include "settingfield.h"
#include "state/pagestyle.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMutexLocker>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <QVector>

namespace {

// Translates in the MainWindow context, so these strings use that form's translation entries.
QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// Byte widths of the stored PIN, phone and key texts; each is passed to settingField as the width
// to check and to the editor as its size.
constexpr int PinSize = 4;
constexpr int PhoneSize = 12;
constexpr int KeySize = 8;

// Fills only the line editor fields this page sets; the rest keep the descriptor's defaults.
LineEditDescr_t lineRow(const QString &label, uint8_t *value, int size, const QString &mask, int kind)
{
    LineEditDescr_t d;
    d.label = label;
    d.value = value;
    d.size = size;
    d.input_mask = mask;
    d.kind = kind;
    return d;
}

} // namespace

void SecuritySettingsPage::build(const PageBuildContext &ctx, QTreeView *view)
{
    bool authorisation = false;
    uint8_t *pin = nullptr;
    uint8_t *protect = nullptr;
    QVector<uint8_t *> phones;
    QVector<uint8_t *> keys;
    {
        QMutexLocker lock(ctx.mutex);
        // All lookups happen under one lock, and the editors are handed the same mutex; a null
        // pointer from settingField means the element is missing or too short for its width.
        authorisation = ctx.block->features.get(1) != 0;
        pin = settingField(*ctx.block, 3251, 0, 0, PinSize);
        protect = settingField(*ctx.block, 3252, 0, 0, 1);
        // The element count comes from the device's counts; a zero count leaves the vector empty
        // and keeps its group out of the tree.
        for (int i = 0; i < ctx.block->counts.authPhoneCount; ++i)
            phones << settingField(*ctx.block, 3253, uint16_t(i), 0, PhoneSize);
        for (int i = 0; i < ctx.block->counts.authKeyCount; ++i)
            keys << settingField(*ctx.block, 3254, uint16_t(i), 0, KeySize);
    }

    auto *model = new QStandardItemModel(ctx.modelHolder);
    view->setModel(model);

    auto *pinEditor = new line_edit_widget(
            ctx.mutex, lineRow(tr("Пин-код доступа к устройству:"), pin, PinSize, QStringLiteral("0000;-"), 0),
            ctx.widgetHolder);
    // The PIN shows as dots until the user edits it (and then is typed anew).
    pinEditor->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    CheckEditDescr_t protectRow;
    protectRow.label = tr("Защитить устройство пин-кодом при использовании USB, Bluetooth, SMS-команд:");
    protectRow.value = protect;
    protectRow.data_type = 1;
    protectRow.min = 0;
    protectRow.max = 1;
    protectRow.has_check_box = true;
    auto *protectEditor = new check_edit_widget(ctx.mutex, protectRow, ctx.widgetHolder);
    QObject::connect(ctx.window, SIGNAL(update_set_views()), pinEditor, SLOT(Get_data()));
    QObject::connect(ctx.window, SIGNAL(update_set_views()), protectEditor, SLOT(Get_data()));

    auto *pinLayout = new QVBoxLayout;
    pinLayout->addWidget(protectEditor);
    pinLayout->addWidget(pinEditor);
    auto *pinContainer = new QWidget(ctx.widgetHolder);
    pinContainer->setLayout(pinLayout);
    model->appendRow(new QStandardItem);
    view->setIndexWidget(model->index(0, 0), pinContainer);

    // A group needs both feature 1 and at least one element; otherwise only the PIN row is shown.
    if (authorisation && !phones.isEmpty()) {
        // The plus and as many digits as the stored text holds: a longer number would be cut unseen.
        const QString phoneMask = QLatin1Char('+') + QString(PhoneSize - 1, QLatin1Char('9'));
        // With PhoneSize 12 the mask is a plus followed by eleven required digits.
        auto *phoneRow = new QStandardItem(tr("Авторизованные телефоны"));
        model->appendRow(phoneRow);
        for (int i = 0; i < phones.size(); ++i) {
            auto *editor = new line_edit_widget(
                    ctx.mutex,
                    lineRow(tr("Номер телефона %1:").arg(i + 1), phones[i], PhoneSize, phoneMask, 0),
                    ctx.widgetHolder);
            QObject::connect(ctx.window, SIGNAL(update_set_views()), editor, SLOT(Get_data()));
            phoneRow->appendRow(new QStandardItem);
            // Phone i sits at row i of its group, in the same order as the looked-up elements.
            view->setIndexWidget(model->index(i, 0, phoneRow->index()), editor);
        }
    }

    if (authorisation && !keys.isEmpty()) {
        auto *keyRow = new QStandardItem(tr("Авторизованные ключи"));
        model->appendRow(keyRow);
        for (int i = 0; i < keys.size(); ++i) {
            auto *layout = new QHBoxLayout;
            keyRow->appendRow(new QStandardItem);
            // The mask uppercases input and requires 16 hex digits, two for each byte of the
            // 8-byte key.
            auto *editor = new line_edit_widget(
                    ctx.mutex,
                    lineRow(tr("Ключ %1").arg(i + 1), keys[i], KeySize, QStringLiteral(">HHHHHHHHHHHHHHHH"), 2),
                    ctx.widgetHolder);
            QObject::connect(ctx.window, SIGNAL(update_set_views()), editor, SLOT(Get_data()));
            // 320 pixels, unless the label and all 16 digits need more.
            FieldWidth::fitHex(editor, 16, 320);
            auto *remove = new QPushButton(tr("Удалить"), ctx.widgetHolder);
            // The button clears that key's editor; its row stays in the tree.
            QObject::connect(remove, SIGNAL(clicked(bool)), editor, SLOT(Clear()));
            layout->addWidget(editor);
            layout->addWidget(remove);
            layout->setMargin(0);
            layout->setSpacing(40);
            // This later call replaces the zero margin set above, so one pixel remains on each
            // side.
            layout->setContentsMargins(1, 1, 1, 1);
            auto *container = new QWidget(ctx.widgetHolder);
            container->setLayout(layout);
            view->setIndexWidget(model->index(i, 0, keyRow->index()), container);
        }
        auto *add = new QPushButton(tr("Добавить ключи"), ctx.widgetHolder);
        add->setAutoFillBackground(true);
        QObject::connect(add, SIGNAL(clicked(bool)), ctx.window, SLOT(add_key()));
        keyRow->appendRow(new QStandardItem);
        // The add button takes the row after the last key, at index keys.size(); what it does is
        // left to the window's add_key slot.
        view->setIndexWidget(model->index(keys.size(), 0, keyRow->index()), add);
    }

    view->setStyle(PageStyle::fusion());
    view->header()->resizeSection(0, 800);
    // The form's settings views cannot be expanded by the user, so the groups show open.
    view->expandAll();
    // Every widget sits in column 0, set to 800 pixels wide; column 1 is hidden.
    view->setColumnHidden(1, true);
}
