/*
 * Builds the inputs and outputs tab as a two-column tree. The first column holds one section per
 * input, output or sensor, and the rows under it carry editor widgets bound to the bytes of
 * setting elements. The device's counts and feature flags are copied once under the mutex, and
 * they decide which sections appear and how many. The Builder locates each element's storage and
 * creates a check_edit_widget, combo_widget or line_edit_widget for it, then places it with
 * setIndexWidget. Every editor is connected to the window's update_set_views signal, so a refresh
 * reloads all of them.
 */
#include "iosettingspage.h"

#include "check_edit_widget.h"
#include "combo_widget.h"
#include "csystem.h"
#include "fieldwidth.h"
#include "line_edit_widget.h"
#include "state/pagestyle.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMutexLocker>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

enum Shape { Both, CheckOnly, SpinOnly };

struct Capabilities {
    int digitalIn = 0;
    int digitalOut = 0;
    int pulseIn = 0;
    int freqIn = 0;
    int freqOut = 0;
    int fuel = 0;
    int tempSensors = 0;
    int multifunc = 0;
    int extBoardIn = 0;
    bool auth = false;
    bool accel = false;
    bool engineHours = false;
    bool camera = false;
    bool alarmButton = false;
    bool ignitionWithoutInput = false;
    bool can = false;
    bool voice = false;
    bool extBoard = false;
    bool scales = false;
};

// Holds a reference to the context while the page is built, so it must not outlive build.
class Builder {
public:
    Builder(const PageBuildContext &ctx, QTreeView *view, QStandardItemModel *model)
        : m_ctx(ctx), m_view(view), m_model(model)
    {
    }

    // Adds a top-level row to the model; its editors become child rows.
    QStandardItem *section(const QString &text)
    {
        auto *item = new QStandardItem(text);
        m_model->appendRow(item);
        return item;
    }

    // The storage of `width` bytes at `offset` of a setting element, null when the element is shorter.
    uint8_t *field(uint16_t id, uint16_t index, int offset, int width)
    {
        // Find_setting runs under the block's mutex, like every other access to the block.
        QMutexLocker lock(m_ctx.mutex);
        uint8_t *storage = nullptr;
        const uint16_t size = m_ctx.block->Find_setting(id, index, &storage);
        // For example, a 2-byte element asked for offset 1 and width 2 needs 3 bytes, so it gives
        // null; with a null pointer the editors show 0 or nothing and write nothing.
        if (!storage || size < offset + width)
            return nullptr;
        return storage + offset;
    }

    void put(QStandardItem *parent, QWidget *widget)
    {
        // A blank child row; the widget covers its cell in column 0.
        auto *child = new QStandardItem;
        parent->appendRow(child);
        m_view->setIndexWidget(child->index(), widget);
    }

    void check(QStandardItem *parent, const QString &label, uint8_t *value, uint8_t dataType, int min, int max,
               const QString &tooltip, Shape shape)
    {
        CheckEditDescr_t d;
        d.label = label;
        d.value = value;
        d.data_type = dataType;
        d.min = min;
        d.max = max;
        d.tooltip = tooltip;
        // Both gives check box and spin box, CheckOnly drops the spin box and SpinOnly drops the
        // check box.
        d.has_check_box = shape != SpinOnly;
        d.has_spin_box = shape != CheckOnly;
        auto *editor = new check_edit_widget(m_ctx.mutex, d, m_ctx.widgetHolder);
        QObject::connect(m_ctx.window, SIGNAL(update_set_views()), editor, SLOT(Get_data()));
        put(parent, editor);
    }

    void combo(QStandardItem *parent, const QString &label, uint8_t *value, const QStringList &items,
               const QString &tooltip)
    {
        ComboDescr_t d;
        d.label = label;
        d.value = value;
        // Combo settings here are single bytes.
        d.data_type = 1;
        d.tooltip = tooltip;
        d.items = items;
        auto *editor = new combo_widget(m_ctx.mutex, d, m_ctx.widgetHolder);
        QObject::connect(m_ctx.window, SIGNAL(update_set_views()), editor, SLOT(Get_data()));
        put(parent, editor);
    }

    void tempSensor(QStandardItem *parent, int i)
    {
        LineEditDescr_t d;
        d.label = tr("Датчик температуры %1").arg(i + 1);
        // The 8-byte element 3356 at index i.
        d.value = field(3356, uint16_t(i), 0, 8);
        d.size = 8;
        // Kind 2 shows the bytes last first as hex; the mask asks for 16 hex digits and turns them
        // to upper case.
        d.kind = 2;
        d.input_mask = QStringLiteral(">HHHHHHHHHHHHHHHH");
        auto *editor = new line_edit_widget(m_ctx.mutex, d, m_ctx.widgetHolder);
        QObject::connect(m_ctx.window, SIGNAL(update_set_views()), editor, SLOT(Get_data()));
        // 320 pixels, or as much more as the label and all 16 digits need.
        FieldWidth::fitHex(editor, 16, 320);
        // Identifiers come from the enrolment, never from the keyboard.
        editor->setEditable(false);
        // Remove zeroes the element's bytes through Clear and reloads the field.
        auto *remove = new QPushButton(tr("Удалить"), m_ctx.widgetHolder);
        QObject::connect(remove, SIGNAL(clicked(bool)), editor, SLOT(Clear()));

        auto *container = new QWidget(m_ctx.widgetHolder);
        auto *layout = new QHBoxLayout(container);
        layout->setSpacing(40);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(editor);
        layout->addWidget(remove);
        put(parent, container);
    }

    void addSensorsButton(QStandardItem *parent)
    {
        auto *button = new QPushButton(tr("Добавить датчики"), m_ctx.widgetHolder);
        button->setAutoFillBackground(true);
        // Adding sensors is handled by the window's add_temp_sensor slot.
        QObject::connect(button, SIGNAL(clicked(bool)), m_ctx.window, SLOT(add_temp_sensor()));
        put(parent, button);
    }

private:
    const PageBuildContext &m_ctx;
    QTreeView *m_view;
    QStandardItemModel *m_model;
};

// Copies the counts and flags, so build takes the lock only for each field lookup.
Capabilities readCapabilities(const PageBuildContext &ctx)
{
    QMutexLocker lock(ctx.mutex);
    const DeviceCapabilityCounts &n = ctx.block->counts;
    const DeviceFeatureFlags &f = ctx.block->features;
    Capabilities c;
    c.digitalIn = n.digitalInCount;
    c.digitalOut = n.digitalOutCount;
    c.pulseIn = n.pulseInCount;
    c.freqIn = n.freqInCount;
    c.freqOut = n.freqOutCount;
    c.fuel = n.fuelSensorCount;
    c.tempSensors = n.extTempSensorCount;
    c.multifunc = n.multifuncInCount;
    c.extBoardIn = n.extBoardInCount;
    // Flags are looked up by their number; any non-zero value counts as present.
    c.auth = f.get(1) != 0;
    c.accel = f.get(2) != 0;
    c.engineHours = f.get(3) != 0;
    c.camera = f.get(4) != 0;
    c.alarmButton = f.get(5) != 0;
    c.ignitionWithoutInput = f.get(6) != 0;
    c.can = f.get(9) != 0;
    c.voice = f.get(17) != 0;
    c.extBoard = f.get(19) != 0;
    c.scales = f.get(23) != 0;
    return c;
}

} // namespace

void IoSettingsPage::build(const PageBuildContext &ctx, QTreeView *view)
{
    const Capabilities c = readCapabilities(ctx);

    // Two columns, of which column 1 is hidden at the end; every widget sits in column 0.
    auto *model = new QStandardItemModel(0, 2, ctx.modelHolder);
    view->setModel(model);
    Builder b(ctx, view, model);

    // The position of the chosen item is what is stored: the fourth type stores 3 and the second
    // level stores 1.
    const QStringList inputTypes{tr("Цифровой"), tr("Частотный"), tr("Импульсный"), tr("Аналоговый")};
    const QStringList levels{tr("Низкий"), tr("Высокий")};
    const QString typeLabel = tr("Тип входа:");
    const QString typeTip = tr("Выберите тип входа");
    const QString levelLabel = tr("Активный уровень:");
    const QString levelTip = tr("При подаче на вход активного уровня состояние датчика станет равно 1");
    const QString inputNumber = tr("Использовать для этого датчика цифровой вход №:");
    const QString stopTime = tr("Время, через которое фиксируется остановка, с:");
    const QString interfaceLabel = tr("Интерфейс подключения");

    // With multifunction inputs every input is set up through its own type row alone.
    const bool plainInputs = c.multifunc == 0;
    if (plainInputs) {
        // The check range 1..digitalIn picks the digital input, and unchecking stores 0 to switch
        // the input off.
        for (int i = 0; i < c.pulseIn; ++i) {
            QStandardItem *s = b.section(tr("Импульстный вход %1").arg(i + 1));
            b.check(s, inputNumber, b.field(3351, uint16_t(i), 0, 1), 1, 1, c.digitalIn,
                    tr("Если галочка снята, импульсный датчик выключен"), Both);
        }
        for (int i = 0; i < c.freqIn; ++i) {
            QStandardItem *s = b.section(tr("Частотный вход %1").arg(i + 1));
            b.check(s, inputNumber, b.field(3352, uint16_t(i), 0, 1), 1, 1, c.digitalIn,
                    tr("Если галочка снята, частотный вход выключен"), Both);
        }
    }
    // Element 3371 at index i: byte 0 is the input type and byte 1 is the active level.
    for (int i = 0; i < c.multifunc; ++i) {
        QStandardItem *s = b.section(tr("Мультифункциональный вход %1").arg(i + 1));
        b.combo(s, typeLabel, b.field(3371, uint16_t(i), 0, 1), inputTypes, typeTip);
        b.combo(s, levelLabel, b.field(3371, uint16_t(i), 1, 1), levels, levelTip);
    }
    for (int i = 0; i < c.freqOut; ++i) {
        QStandardItem *s = b.section(tr("Частотный выход %1").arg(i + 1));
        b.check(s, tr("Использовать для этого датчика цифровой выход №:"), b.field(3353, uint16_t(i), 0, 1), 1, 1,
                c.digitalOut, tr("Если галочка снята, частотный выход выключен"), Both);
    }
    // Element 3354: byte 0 is the sensor type (two items) and byte 1 is the bus address in 0..100,
    // with a spin box only.
    for (int i = 0; i < c.fuel; ++i) {
        QStandardItem *s = b.section(tr("Датчик уровня топлива %1").arg(i + 1));
        b.combo(s, tr("Тип датчика:"), b.field(3354, uint16_t(i), 0, 1), {tr("Выключен"), tr("RS-485")},
                tr("выберите тип подключенного датчика"));
        b.check(s, tr("Адрес на шине RS-485:"), b.field(3354, uint16_t(i), 1, 1), 1, 0, 100,
                tr("Настройка используется только для варианта датчика \"RS-485\""), SpinOnly);
    }
    // The section holds one row per known sensor, followed by the add button.
    if (c.tempSensors > 0) {
        QStandardItem *s = b.section(tr("Внешние датчики температуры"));
        for (int i = 0; i < c.tempSensors; ++i)
            b.tempSensor(s, i);
        b.addSensorsButton(s);
    }
    // The ignition section appears when an input must be chosen or when CAN is available; the
    // input number range is fixed at 1..5.
    if (!c.ignitionWithoutInput || c.can) {
        QStandardItem *s = b.section(tr("Датчик зажигания"));
        if (!c.ignitionWithoutInput)
            b.check(s, inputNumber, b.field(3357, 0, 0, 1), 1, 1, 5, tr("Если галочка снята, датчик выключен"), Both);
        // A check-only row with range 0..1 stores 1 when checked and 0 when not.
        if (c.can)
            b.check(s, tr("Использовать для этого датчика показания CAN-шины автомобиля:"), b.field(3362, 0, 0, 1), 1,
                    0, 1,
                    tr("Если галочка установлена, для определения подключенного зажигания будут\n использованы даные "
                       "CAN-шины"),
                    CheckOnly);
    }
    if (c.accel) {
        QStandardItem *s = b.section(tr("Датчик движения акселерометра"));
        // A two-byte value with a spin box only: a stored value below 10 is raised to 10 when it
        // loads.
        b.check(s, stopTime, b.field(3359, 0, 0, 2), 2, 10, 65535, QString(), SpinOnly);
    }
    {
        // The GPS motion section is always present.
        QStandardItem *s = b.section(tr("Датчик движения GPS"));
        b.check(s, stopTime, b.field(3360, 0, 0, 2), 2, 10, 65535, QString(), SpinOnly);
    }
    if (c.alarmButton) {
        QStandardItem *s = b.section(tr("Тревожная кнопка"));
        b.check(s, inputNumber, b.field(3361, 0, 0, 1), 1, 1, c.digitalIn, QString(), Both);
    }
    if (c.auth) {
        QStandardItem *s = b.section(tr("Датчик авторизации"));
        b.check(s, tr("Сбрасывать авторизацию после остановки через, мин.:"), b.field(3363, 0, 0, 1), 1, 0, 255,
                QString(), Both);
        b.check(s, tr("Сбрасывать авторизацию при выключении зажигания"), b.field(3363, 0, 1, 1), 1, 0, 1, QString(),
                CheckOnly);
    }
    if (c.engineHours) {
        QStandardItem *s = b.section(tr("Датчик моточасов"));
        b.check(s, tr("Работать по напряжению бортовой сети"), b.field(3364, 0, 0, 1), 1, 0, 1,
                tr("Если галочка снята, датчик работает по зажиганию"), CheckOnly);
    }
    if (c.camera) {
        QStandardItem *s = b.section(tr("Фотокамера"));
        // Camera settings: byte 2 of element 3365 is the interface, element 3366 the camera type,
        // bytes 0..1 of 3365 the 16-bit interval and byte 3 the resolution.
        b.combo(s, interfaceLabel, b.field(3365, 0, 2, 1), {tr("Выключена"), tr("RS-232"), tr("RS-485")},
                tr("Если выбрано Выключена - камера не используется"));
        b.combo(s, tr("Тип камеры"), b.field(3366, 0, 0, 1), {tr("OV528"), tr("QQZM"), tr("QQZM 2"), tr("VC0706")},
                QString());
        b.check(s, tr("Делать снимки через промежуток времени, мин:"), b.field(3365, 0, 0, 2), 2, 0, 255,
                tr("Если галочка снята, снимки по времени делаться не будут"), Both);
        b.combo(s, tr("Разрешение камеры"), b.field(3365, 0, 3, 1),
                {QStringLiteral("320x240"), QStringLiteral("640x480"), QStringLiteral("1024x768"),
                 QStringLiteral("1280x1024")},
                QString());
    }
    // Digital inputs are listed only without multifunction inputs, and after the camera section.
    if (plainInputs) {
        for (int i = 0; i < c.digitalIn; ++i) {
            QStandardItem *s = b.section(tr("Цифровой вход %1").arg(i + 1));
            b.check(s, tr("Инвертировать"), b.field(3367, uint16_t(i), 0, 1), 1, 0, 1,
                    tr("Если галочка установлена, показания входа инвертируются"), CheckOnly);
        }
    }
    if (c.extBoard) {
        QStandardItem *s = b.section(tr("Внешняя плата расширения"));
        b.combo(s, interfaceLabel, b.field(5031, 0, 0, 1),
                {tr("Выключена"), QStringLiteral("RS-232"), QStringLiteral("RS-485")},
                tr("Если выбрано Выключена - внешняя плата расширения не используется"));
        // Each external input has two elements of its own, at index 0: input 3 uses 5003 for its
        // type and 5018 for its level.
        for (int i = 0; i < c.extBoardIn; ++i) {
            auto *input = new QStandardItem(tr("Внешний мультифункциональный вход %1").arg(i + 1));
            // The input's row is nested inside the expansion board section, and its combos go
            // under it.
            s->appendRow(input);
            b.combo(input, typeLabel, b.field(uint16_t(5001 + i), 0, 0, 1), inputTypes, typeTip);
            b.combo(input, levelLabel, b.field(uint16_t(5016 + i), 0, 0, 1), levels, levelTip);
        }
    }
    if (c.scales) {
        QStandardItem *s = b.section(tr("Автомобильные весы Тензо-М"));
        b.combo(s, interfaceLabel, b.field(5036, 0, 0, 1), {tr("Выключены"), tr("RS-232"), tr("RS-485")},
                tr("Если выбрано Выключена - весы не используются"));
        b.check(s, tr("Адрес весов на интерфейсе"), b.field(5037, 0, 0, 1), 1, 1, 159, QString(), SpinOnly);
    }
    if (c.voice) {
        QStandardItem *s = b.section(tr("Настройки голосовой связи"));
        // Both voice settings are in element 5044: index 0 holds the speaker volume and index 1
        // the microphone gain.
        b.check(s, tr("Громкость динамика"), b.field(5044, 0, 0, 1), 1, 0, 100, QString(), SpinOnly);
        b.check(s, tr("Усиление микрофона"), b.field(5044, 1, 0, 1), 1, 0, 15, QString(), SpinOnly);
    }

    view->setStyle(PageStyle::fusion());
    // The first column is 800 pixels wide and holds all the widgets.
    view->header()->resizeSection(0, 800);
    // The form's settings views cannot be expanded by the user, so the groups show open.
    view->expandAll();
    view->setColumnHidden(1, true);
}
