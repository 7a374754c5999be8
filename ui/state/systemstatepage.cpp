/*
 * Builds the system tab: text and number rows bound to the block, per-server groups, and three
 * command groups of buttons driven by the systemButtons table. The SIM count, server count and
 * feature flags 4 and 9 are read under the mutex first. They decide whether the second ICCID row,
 * the camera group and the CAN group are added. Buttons with a confirmation text ask a Yes/No
 * question before their slot is invoked by name. The others connect straight to the handler.
 * Buttons whose group is left out are hidden, and the unused group rows are deleted.
 */
#include "systemstatepage.h"

#include "csystem.h"
#include "prompts.h"
#include "staterows.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>

namespace {

// The values index the groups array in build, so their order must match that array.
enum ButtonGroup { UnitGroup, CameraGroup, CanGroup };

struct SystemButton_t {
    const char *text;
    const char *slot;
    ButtonGroup group;
    // Set for commands that erase data on the terminal for good: asked first.
    const char *confirmation = nullptr;
};

// The table's order sets both the row order inside each group and the order of buttonCells and
// buttons, which are matched by index.
const SystemButton_t systemButtons[SystemStatePage::BUTTON_COUNT] = {
    {QT_TRANSLATE_NOOP("MainWindow", "Рестарт блока"), SLOT(on_reset_device()), UnitGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Очистка черного ящика"), SLOT(on_clean_bb()), UnitGroup,
     QT_TRANSLATE_NOOP("MainWindow", "Все записи черного ящика будут удалены без возможности восстановления. "
                                     "Продолжить?")},
    {QT_TRANSLATE_NOOP("MainWindow", "Сброс к заводским настройкам"), SLOT(on_tofactory()), UnitGroup,
     QT_TRANSLATE_NOOP("MainWindow", "Все настройки терминала будут сброшены к заводским без возможности "
                                     "восстановления. Продолжить?")},
    {QT_TRANSLATE_NOOP("MainWindow", "Сделать фото"), SLOT(on_take_photo()), CameraGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Моргнуть поворотниками"), SLOT(on_blinker_flash()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Открыть двери"), SLOT(on_open_doors()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Закрыть двери"), SLOT(on_close_doors()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Открыть дверь водителя"), SLOT(on_open_driverdoor()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Клаксон"), SLOT(on_HORN()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Открыть багажник"), SLOT(on_TRUNK()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Остановить двигатель"), SLOT(on_STOP_ENGINE()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Запустить двигатель"), SLOT(on_START_ENGINE()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Запустить вебасто"), SLOT(on_START_WEBASTO()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Остановить вебасто"), SLOT(on_STOP_WEBASTO()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Эмуляция двери водителя"), SLOT(on_EMULATE_DRIVER_DOOR()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Габариты и клаксон"), SLOT(on_HORN_AND_BLINK()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Закрытие окон 3 секунды"), SLOT(on_WINDOWS_CLOSING_3S()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Закрытие окон 7 секунд"), SLOT(on_WINDOWS_CLOSING_7S()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Закрытие окон 11 секунд"), SLOT(on_WINDOWS_CLOSING_11S()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Закрытие окон 15 секунд"), SLOT(on_WINDOWS_CLOSING_15S()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Закрытие окон 19 секунд"), SLOT(on_WINDOWS_CLOSING_19S()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Закрытие окон 23 секунды"), SLOT(on_WINDOWS_CLOSING_23S()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Закрытие окон 29 секунд"), SLOT(on_WINDOWS_CLOSING_29S()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Открытие окон 3 секунды"), SLOT(on_WINDOWS_OPENING_3S()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Открытие окон 7 секунд"), SLOT(on_WINDOWS_OPENING_7S()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Открытие окон 11 секунд"), SLOT(on_WINDOWS_OPENING_11S()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Открытие окон 15 секунд"), SLOT(on_WINDOWS_OPENING_15S()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Открытие окон 19 секунд"), SLOT(on_WINDOWS_OPENING_19S()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Открытие окон 23 секунды"), SLOT(on_WINDOWS_OPENING_23S()), CanGroup},
    {QT_TRANSLATE_NOOP("MainWindow", "Открытие окон 29 секунд"), SLOT(on_WINDOWS_OPENING_29S()), CanGroup},
};

// The state parameters of the per-server rows exist for four servers only.
const int maxServers = 4;

// Uses the "MainWindow" context, matching the context of the QT_TRANSLATE_NOOP markers.
QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// The slot name without the code SLOT() puts before it and the brackets.
QByteArray slotName(const char *slot)
{
    // SLOT(on_clean_bb()) yields "on_clean_bb", the form QMetaObject::invokeMethod takes.
    QByteArray name(slot + 1);
    return name.left(name.indexOf('('));
}

void connectConfirmed(const PageBuildContext &ctx, QPushButton *button, const SystemButton_t &b)
{
    // The values are copied out so the lambda captures only these, not the build context.
    QObject *handler = ctx.handler;
    const std::function<void()> release = ctx.releaseControls;
    const QByteArray slot = slotName(b.slot);
    const char *text = b.confirmation;
    const char *title = b.text;
    // With the button as the context object, the connection goes away when the button is
    // destroyed.
    QObject::connect(button, &QPushButton::clicked, button, [=]() {
        Prompts::Message m;
        m.icon = QMessageBox::Warning;
        m.title = tr(title);
        m.text = tr(text);
        m.buttons = QMessageBox::Yes | QMessageBox::No;
        m.defaultButton = QMessageBox::No;
        // The dialog defaults to No. Yes queues the slot by name on the handler; anything else
        // calls the release hook so the controls locked by the click are unlocked again.
        if (Prompts::current().message(button->window(), m) == QMessageBox::Yes) {
            QMetaObject::invokeMethod(handler, slot.constData(), Qt::QueuedConnection);
        } else if (release) {
            release();
        }
    });
}

} // namespace

void SystemStatePage::build(const PageBuildContext &ctx, QTreeView *view)
{
    uint8_t simCount = 0;
    int serverCount = 0;
    bool camera = false;
    bool canControl = false;
    {
        // The counts and feature flags are read together under one lock.
        QMutexLocker lock(ctx.mutex);
        simCount = ctx.block->counts.simCount;
        // Capped at 4 without a warning; the ids used per server are laid out for four servers.
        serverCount = std::min<int>(ctx.block->counts.serverCount, maxServers);
        camera = ctx.block->features.get(4) != 0;
        canControl = ctx.block->features.get(9) != 0;
    }

    uint8_t *connected = ctx.connected;
    auto valueRow = [&](const QString &title, uint16_t id, int32_t kind, uint8_t dataType, int16_t length,
                        const QString &unit) {
        return StateRows::valueRow(title, StateRows::bound(*ctx.block, id, kind, dataType, connected, length), unit,
                                   ctx.mutex);
    };
    using K = StateItemDescr_t;
    // bound cuts each text length to the dictionary's storage size for the id.
    const QList<QStandardItem *> imei = valueRow(QStringLiteral("IMEI:"), 5, K::KindText, 5, 15, QString());
    const QList<QStandardItem *> mcuFw = valueRow(tr("Версия прошивки:"), 2, K::KindText, 5, 49, QString());
    const QList<QStandardItem *> gsmFw = valueRow(tr("Версия прошивки модема:"), 3, K::KindText, 5, 35, QString());
    const QList<QStandardItem *> gpsFw =
            valueRow(tr("Версия прошивки GPS приемника:"), 4, K::KindText, 5, 49, QString());
    const QList<QStandardItem *> iccid1 = valueRow(tr("ICCID SIM 1:"), 8, K::KindText, 5, 19, QString());
    const QList<QStandardItem *> iccid2 = valueRow(tr("ICCID SIM 2:"), 22, K::KindText, 5, 19, QString());
    const QList<QStandardItem *> utc = valueRow(tr("Текущее время:"), 10, K::KindDateTime, 3, 0, QStringLiteral("UTC"));
    const QList<QStandardItem *> uptime =
            valueRow(tr("Время с последней перезагрузки:"), 9, K::KindNumber, 3, 0, tr("сек."));

    QList<QStandardItem *> records = StateRows::valueGroupRow(tr("Количество записей в черных ящиках:"));
    QList<QStandardItem *> links = StateRows::valueGroupRow(tr("Состояние соединений:"));
    // Server n reads record count id 12 + n and link id 16 + n, so servers 1..4 read ids 13..16
    // and 17..20.
    for (int n = 1; n <= serverCount; ++n) {
        const QString server = tr("Сервер ") + QString::number(n);
        records.first()->appendRow(
                valueRow(server, static_cast<uint16_t>(12 + n), K::KindNumber, 3, 0, tr("шт.")));
        StateItemDescr_t link = StateRows::bound(*ctx.block, static_cast<uint16_t>(16 + n), K::KindTwoTexts, 1,
                                                 connected);
        link.text1 = tr("на связи");
        link.text2 = tr("нет соединения");
        links.first()->appendRow(StateRows::valueRow(server, link, QString(), ctx.mutex));
    }

    // The array is indexed by ButtonGroup: UnitGroup, then CameraGroup, then CanGroup.
    const QList<QStandardItem *> groups[] = {StateRows::commandGroupRow(tr("Управление блоком:")),
                                             StateRows::commandGroupRow(tr("Управление фотокамерой:")),
                                             StateRows::commandGroupRow(tr("Управление по CAN-шине:"))};
    QList<QStandardItem *> buttonCells;
    // Every button gets a row in its group even when that group will not be shown. buttonCells[i]
    // belongs to systemButtons[i].
    for (const SystemButton_t &b : systemButtons) {
        const QList<QStandardItem *> row = StateRows::buttonRow();
        groups[b.group].first()->appendRow(row);
        buttonCells.append(row.first());
    }

    auto *model = new QStandardItemModel(ctx.modelHolder);
    for (const QList<QStandardItem *> &row : {imei, mcuFw, gsmFw, gpsFw, iccid1})
        model->appendRow(row);
    // The second ICCID row is shown only when there is more than one SIM. When it is not appended
    // no model owns its items, so they are deleted here.
    if (simCount > 1)
        model->appendRow(iccid2);
    else
        qDeleteAll(iccid2);
    for (const QList<QStandardItem *> &row : {utc, uptime, records, links, groups[UnitGroup]})
        model->appendRow(row);
    if (camera)
        model->appendRow(groups[CameraGroup]);
    if (canControl)
        model->appendRow(groups[CanGroup]);

    QList<QPushButton *> buttons;
    for (const SystemButton_t &b : systemButtons) {
        // Buttons for groups that are not shown are still created, and are hidden by placeButton.
        QPushButton *button = StateRows::commandButton(tr(b.text), ctx.widgetHolder);
        // Registered first, so the controls are locked before a question is asked.
        if (ctx.registerButton)
            ctx.registerButton(button);
        // Only entries with a confirmation text go through the question; the rest queue their slot
        // directly.
        if (b.confirmation)
            connectConfirmed(ctx, button, b);
        else
            QObject::connect(button, SIGNAL(clicked(bool)), ctx.handler, b.slot, Qt::QueuedConnection);
        buttons.append(button);
    }

    view->setModel(model);
    // This must run before the groups are deleted. Cells in groups that were not appended have no
    // model, so their buttons are hidden; deleting those groups first would free the cells checked
    // here.
    for (int i = 0; i < buttons.size(); ++i)
        StateRows::placeButton(view, buttons[i], buttonCells[i]);
    // Deleting the group's first item also deletes its child button rows, and the other two items
    // are deleted with it.
    if (!camera)
        qDeleteAll(groups[CameraGroup]);
    if (!canControl)
        qDeleteAll(groups[CanGroup]);
    // Three sections, because no row on this page has a fourth cell.
    StateRows::finishView(view, 3);
}
