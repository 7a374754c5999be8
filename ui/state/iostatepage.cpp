/*
 * Builds the inputs and outputs state tab as a tree model whose parent is ctx.modelHolder. Local
 * lambdas read each device count under the mutex and clamp it, test device features and make bound
 * row descriptors. Each kind of input or output has its own id base, e.g. analogue inputs at 1000
 * + n and digital outputs at 1060 + n. Digital outputs and the motor-hours row get buttons joined
 * to ctx.handler slots by name. Sensor groups are added only when their count is non-zero, and
 * several fixed rows appear only when their feature index is set.
 */
#include "iostatepage.h"

#include "csystem.h"
#include "iobjdataexchange.h"
#include "staterows.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// Gives the translated prefix, the number and then a colon with two spaces; it titles every
// numbered row.
QString numbered(const char *prefix, int n)
{
    return tr(prefix) + QString::number(n) + QStringLiteral(":  ");
}

// The slot of a handler method named `name` followed by the number n.
QByteArray numberedSlot(const char *name, int n)
{
    // For example, ("on_set_digital_output_", 2) gives "1on_set_digital_output_2()", the string
    // SLOT(on_set_digital_output_2()) would produce.
    return QByteArray("1") + name + QByteArray::number(n) + "()";
}

} // namespace

void IoStatePage::build(const PageBuildContext &ctx, QTreeView *view)
{
    using K = StateItemDescr_t;
    uint8_t *connected = ctx.connected;
    auto *model = new QStandardItemModel(ctx.modelHolder);
    view->setModel(model);

    // Reads one DeviceCapabilityCounts member, chosen by pointer to member, under the lock, then
    // clamps it against max with `what` as the label.
    auto count = [&](uint8_t DeviceCapabilityCounts::*field, int max, const char *what) {
        int n = 0;
        {
            QMutexLocker lock(ctx.mutex);
            n = ctx.block->counts.*field;
        }
        return StateRows::clampCount(n, max, what);
    };
    // Holds the mutex across getDevFeature, so the exchange is not queried while another thread
    // holds it.
    auto feature = [&](uint8_t index) {
        QMutexLocker lock(ctx.mutex);
        return ctx.exchange->getDevFeature(index) != 0;
    };
    auto number = [&](uint16_t id, uint8_t dataType) {
        return StateRows::bound(*ctx.block, id, K::KindNumber, dataType, connected);
    };
    // A two-text parameter shown with `on` as text1 and `off` as text2, both translated.
    auto twoTexts = [&](uint16_t id, const char *on, const char *off) {
        StateItemDescr_t d = StateRows::bound(*ctx.block, id, K::KindTwoTexts, 1, connected);
        d.text1 = tr(on);
        d.text2 = tr(off);
        return d;
    };
    auto row = [&](const QString &title, const StateItemDescr_t &d, const QString &unit) {
        return StateRows::valueRow(title, d, unit, ctx.mutex);
    };
    auto linkTo = [&](QPushButton *button, const QByteArray &slot) {
        QObject::connect(button, SIGNAL(clicked(bool)), ctx.handler, slot.constData(), Qt::QueuedConnection);
    };
    auto registerButton = [&](QPushButton *button) {
        if (ctx.registerButton)
            ctx.registerButton(button);
    };

    const int ai = count(&DeviceCapabilityCounts::analogInCount, MAX_ANALOG_IN, "I/O page, analogue inputs");
    // Analogue input n reads id 1000 + n with size 4, e.g. n = 5 reads 1005.
    for (int n = 1; n <= ai; ++n)
        model->appendRow(row(numbered("Аналоговый вход ", n), number(uint16_t(1000 + n), 4), tr("В")));

    // Analogue outputs are bounded by the block's ANALOG_OUT_ROOM, not by a page constant, and
    // analogOut takes a zero-based index, so output 1 is index 0.
    const int ao = count(&DeviceCapabilityCounts::analogOutCount, StateArea_t::ANALOG_OUT_ROOM,
                         "I/O page, analogue outputs");
    for (int n = 1; n <= ao; ++n) {
        model->appendRow(row(numbered("Аналоговый выход ", n),
                             StateRows::analogOut(*ctx.block, uint8_t(n - 1), connected), tr("В")));
    }

    const int di = count(&DeviceCapabilityCounts::digitalInCount, MAX_DIGITAL_IN, "I/O page, digital inputs");
    for (int n = 1; n <= di; ++n)
        model->appendRow(row(numbered("Цифровой вход ", n), twoTexts(uint16_t(1040 + n), "вкл.", "выкл."), QString()));

    const int dout = count(&DeviceCapabilityCounts::digitalOutCount, MAX_DIGITAL_OUT, "I/O page, digital outputs");
    for (int n = 1; n <= dout; ++n) {
        QList<QStandardItem *> cells = StateRows::valueRow(numbered("Цифровой выход ", n),
                                                           twoTexts(uint16_t(1060 + n), "вкл.", "выкл."), QString(),
                                                           ctx.mutex);
        // The last cell valueRow made is removed and freed, since it was never put in a model. An
        // empty cell replaces it and a further cell hosts the on/off pair.
        delete cells.takeLast();
        cells.append(new QStandardItem());
        QStandardItem *buttonCell = new QStandardItem();
        cells.append(buttonCell);
        model->appendRow(cells);

        QPushButton *on = nullptr;
        QPushButton *off = nullptr;
        QWidget *pair = StateRows::buttonPair(ctx.widgetHolder, false, &on, &off);
        // Output n is tied to on_set_digital_output_n and on_reset_digital_output_n, so the
        // handler needs one slot pair for each n up to MAX_DIGITAL_OUT.
        linkTo(on, numberedSlot("on_set_digital_output_", n));
        linkTo(off, numberedSlot("on_reset_digital_output_", n));
        registerButton(on);
        registerButton(off);
        // The pair is placed after appendRow, once buttonCell belongs to the model.
        StateRows::placeWidget(view, pair, buttonCell);
    }

    const int pi = count(&DeviceCapabilityCounts::pulseInCount, MAX_PULSE_IN, "I/O page, pulse inputs");
    for (int n = 1; n <= pi; ++n)
        model->appendRow(row(numbered("Импульсный вход ", n), number(uint16_t(1080 + n), 3), tr("имп.")));

    const int fi = count(&DeviceCapabilityCounts::freqInCount, MAX_FREQ_IN, "I/O page, frequency inputs");
    for (int n = 1; n <= fi; ++n)
        model->appendRow(row(numbered("Частотный вход ", n), number(uint16_t(1100 + n), 4), tr("Гц")));

    const int fo = count(&DeviceCapabilityCounts::freqOutCount, MAX_FREQ_OUT, "I/O page, frequency outputs");
    for (int n = 1; n <= fo; ++n)
        model->appendRow(row(numbered("Частотный выход ", n), number(uint16_t(1120 + n), 2), tr("Гц")));

    const int fl = count(&DeviceCapabilityCounts::fuelSensorCount, MAX_FUEL, "I/O page, fuel level sensors");
    // The group header is skipped entirely when no fuel sensor is reported; the temperature and
    // tamper groups follow the same rule.
    if (fl > 0) {
        QList<QStandardItem *> group = StateRows::valueGroupRow(tr("Датчики уровня топлива:"));
        for (int n = 1; n <= fl; ++n) {
            group.first()->appendRow(
                    row(numbered("Датчик уровня топлива ", n), number(uint16_t(1140 + n), 4), tr("польз. код")));
        }
        model->appendRow(group);
    }

    const int t = count(&DeviceCapabilityCounts::extTempSensorCount, MAX_TEMP, "I/O page, 1-Wire temperature sensors");
    if (t > 0) {
        QList<QStandardItem *> group = StateRows::valueGroupRow(tr("Датчики температуры 1-Wire:"));
        for (int n = 1; n <= t; ++n) {
            group.first()->appendRow(row(numbered("Датчик температуры ", n), number(uint16_t(1180 + n), 4),
                                         QStringLiteral("°C")));
        }
        model->appendRow(group);
    }

    const int tp = count(&DeviceCapabilityCounts::tamperSensorCount, MAX_TAMPER, "I/O page, case-opening sensors");
    if (tp > 0) {
        QList<QStandardItem *> group = StateRows::valueGroupRow(tr("Датчики вскрытия корпуса:"));
        for (int n = 1; n <= tp; ++n) {
            group.first()->appendRow(
                    row(numbered("Датчик вскрытия ", n), twoTexts(uint16_t(1200 + n), "вскрытие", "норма"), QString()));
        }
        model->appendRow(group);
    }

    // Ignition, internal temperature and supply voltage rows are always present; the other fixed
    // rows depend on feature indices 0, 1, 2, 3, 5, 7 and 8.
    model->appendRow(row(tr("Зажигание:"), twoTexts(1241, "вкл.", "выкл."), QString()));
    if (feature(0)) {
        model->appendRow(row(tr("Текущий ключ 1-Wire:"),
                             StateRows::bound(*ctx.block, 1259, K::KindText, 5, connected, 16), QString()));
    }
    if (feature(2)) {
        const QString g = QStringLiteral("g");
        model->appendRow(row(tr("Ось акселерометра Х:"), number(1243, 4), g));
        model->appendRow(row(tr("Ось акселерометра Y:"), number(1244, 4), g));
        model->appendRow(row(tr("Ось акселерометра Z:"), number(1245, 4), g));
        model->appendRow(row(tr("Датчик движения акселерометра:"), twoTexts(1249, "движение", "стоянка"), QString()));
    }
    model->appendRow(row(tr("Датчик температуры внутренний:"), number(1250, 4), QStringLiteral("°C")));
    if (feature(5))
        model->appendRow(row(tr("Тревожная кнопка:"), twoTexts(1251, "тревога", "норма"), QString()));
    model->appendRow(row(tr("Напряжение бортовой сети:"), number(1252, 4), tr("В")));
    if (feature(7))
        model->appendRow(row(tr("Напряжение встроенного аккумулятора:"), number(1253, 4), tr("В")));
    if (feature(8))
        model->appendRow(row(tr("Заряд встроенного аккумулятора:"), number(1255, 1), QStringLiteral("%")));
    if (feature(1)) {
        model->appendRow(row(tr("Датчик авторизации:"), twoTexts(1256, "пройдена", "не пройдена"), QString()));
        model->appendRow(row(tr("Текущий авторизованный ключ:"),
                             StateRows::bound(*ctx.block, 1257, K::KindText, 5, connected, 17), QString()));
    }
    if (feature(3)) {
        // The motor-hours row gets an extra cell for its reset button, which is joined through the
        // SLOT macro's string and registered like the output switches.
        QList<QStandardItem *> cells = row(tr("Моточасы:"), number(1258, 4), tr("ч"));
        QStandardItem *buttonCell = new QStandardItem();
        cells.append(buttonCell);
        model->appendRow(cells);
        QPushButton *reset = StateRows::commandButton(tr("Сбросить"), ctx.widgetHolder);
        linkTo(reset, QByteArray(SLOT(on_reset_motohours())));
        registerButton(reset);
        StateRows::placeButton(view, reset, buttonCell);
    }

    StateRows::finishView(view, 4);
}
