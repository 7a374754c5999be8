/*
 * Builds the LoRa sensor settings page: an optional combo for the reader's interface, then one row
 * per sensor with five two-digit hexadecimal address editors and three spin boxes for period,
 * power and sensitivity. The constructor first gathers pointers into the device data block under
 * the mutex, then builds the editors from them with the lock released. Each editor takes the same
 * mutex for its own reads and writes. A reload runs from the window's update_set_views() through
 * GetData into this widget's update_set_views signal, which reaches every editor's Get_data.
 */
#include "lorasenssettingswidget.h"

#include "check_edit_widget.h"
#include "combo_widget.h"
#include "csystem.h"
#include "line_edit_widget.h"
#include "settingfield.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVector>

namespace {

// Each sensor address is five separate one-byte fields, edited as five two-digit boxes.
constexpr int AddressBytes = 5;

// Pointers into the data block for one sensor, collected while locked so the widgets can be built
// after the lock is released.
struct Sensor {
    uint8_t *address[AddressBytes] = {};
    uint8_t *period = nullptr;
    uint8_t *power = nullptr;
    uint8_t *sensitivity = nullptr;
};

} // namespace

lorasenssettingswidget::lorasenssettingswidget(QMutex *mutex, bool showInterface, QWidget *parent)
    : QWidget(parent), m_mutex(mutex)
{
    auto *layout = new QVBoxLayout;

    uint8_t *readerInterface = nullptr;
    QVector<Sensor> sensors;
    {
        // Held only for the lookups; the editors lock the mutex themselves whenever they read or
        // write.
        QMutexLocker lock(m_mutex);
        readerInterface = settingField(System, 5038, 0, 0, 1);
        // The count is read once here, so the page keeps this many rows even if the count changes
        // later.
        for (int i = 0; i < System.counts.loraSensorCount; ++i) {
            Sensor s;
            for (int j = 0; j < AddressBytes; ++j)
                s.address[j] = settingField(System, 5039, uint16_t(i), j, 1);
            s.period = settingField(System, 5039, uint16_t(i), 5, 1);
            s.power = settingField(System, 5039, uint16_t(i), 6, 1);
            s.sensitivity = settingField(System, 5039, uint16_t(i), 7, 1);
            sensors << s;
        }
    }

    if (showInterface) {
        ComboDescr_t c;
        c.label = tr("Интерфейс подключения считывателя датчиков температуры");
        c.value = readerInterface;
        c.data_type = 1;
        c.items = QStringList{tr("Выключен"), QStringLiteral("RS-232"), QStringLiteral("RS-485")};
        auto *combo = new combo_widget(m_mutex, c, this);
        connect(this, &lorasenssettingswidget::update_set_views, combo, &combo_widget::Get_data);
        // At its own width: across the long sensor rows the list would stand far from its label.
        layout->addWidget(combo, 0, Qt::AlignLeft);
    }

    // Builds a one-byte spin box editor clamped to [min, max], for example power 2 to 20, wired to
    // reload with the page.
    auto spinRow = [this](const QString &label, uint8_t *value, int min, int max) {
        CheckEditDescr_t d;
        d.label = label;
        d.value = value;
        d.data_type = 1;
        d.min = min;
        d.max = max;
        d.has_spin_box = true;
        auto *editor = new check_edit_widget(m_mutex, d, this);
        connect(this, &lorasenssettingswidget::update_set_views, editor, &check_edit_widget::Get_data);
        return editor;
    };

    for (int i = 0; i < sensors.size(); ++i) {
        auto *row = new QHBoxLayout;
        layout->addLayout(row);
        // Sensors are numbered from 1 in the title: index 0 shows as 1.
        auto *title = new QLabel(tr("<b>Датчик %1:</b> Адрес").arg(i + 1), this);
        title->setTextFormat(Qt::RichText);
        row->addWidget(title);
        for (int j = 0; j < AddressBytes; ++j) {
            LineEditDescr_t d;
            d.value = sensors[i].address[j];
            d.size = 1;
            // Kind 4 is one byte; the mask takes exactly two hexadecimal digits and shows letters
            // in upper case.
            d.kind = 4;
            d.input_mask = QStringLiteral(">HH");
            auto *editor = new line_edit_widget(m_mutex, d, this);
            connect(this, &lorasenssettingswidget::update_set_views, editor, &line_edit_widget::Get_data);
            // Two digits need no more room than this.
            auto *edit = editor->findChild<QLineEdit *>();
            // Clearing the minimum lets the 35-pixel cap win over any minimum the editor set for
            // itself.
            edit->setMinimumWidth(0);
            edit->setMaximumWidth(35);
            row->addWidget(editor);
        }
        row->addWidget(spinRow(tr("Период выхода на связь"), sensors[i].period, 1, 255));
        row->addWidget(spinRow(tr("Мощность передатчика"), sensors[i].power, 2, 20));
        row->addWidget(spinRow(tr("Чувствит. датчика отрыва"), sensors[i].sensitivity, 1, 5));
    }
    setLayout(layout);
}

void lorasenssettingswidget::GetData()
{
    emit update_set_views();
}

QScrollArea *lorasenssettingswidget::buildPage(const PageBuildContext &ctx, uint8_t devType)
{
    // Types 55 and 56 get the sensor rows without the interface combo.
    const bool showInterface = devType != 55 && devType != 56;
    auto *widget = new lorasenssettingswidget(ctx.mutex, showInterface, ctx.widgetHolder);
    widget->setMinimumWidth(640);
    auto *area = new QScrollArea(ctx.widgetHolder);
    area->setBackgroundRole(QPalette::Light);
    area->setFrameStyle(0);
    area->setWidget(widget);
    // A string-based connection is resolved by name at run time, so ctx.window must declare an
    // update_set_views() signal or the page never reloads.
    QObject::connect(ctx.window, SIGNAL(update_set_views()), widget, SLOT(GetData()));
    return area;
}
