/*
 * Builds the CAN settings page: two spin editors, a button to update the CAN processor's firmware,
 * and a label with that processor's information. The field pointers are looked up once under the
 * mutex and handed to the editors, which call Get_data whenever the window emits update_set_views.
 * build returns the page together with the button and the label, and leaves the button
 * unconnected. infoText builds the label's text from the information string passed in.
 */
#include "cansettingspage.h"

#include "check_edit_widget.h"
#include "settingfield.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Translates in the MainWindow context, so these strings share that context's translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

CheckEditDescr_t spinRow(const QString &label, uint8_t *value, uint8_t dataType, int32_t max, const QString &tooltip)
{
    CheckEditDescr_t d;
    d.label = label;
    d.value = value;
    d.data_type = dataType;
    // Both rows start at 0. Only the maximum differs: 65535 for the program number and 255 for the
    // interval.
    d.min = 0;
    d.max = max;
    d.tooltip = tooltip;
    d.has_spin_box = true;
    return d;
}

} // namespace

QString CanSettingsPage::infoText(const QString &canInfo)
{
    return tr("Информация о CAN-процессоре") + QStringLiteral(": \n") + canInfo;
}

CanSettingsPage::Built CanSettingsPage::build(const PageBuildContext &ctx, const QString &canInfo)
{
    uint8_t *program = nullptr;
    uint8_t *interval = nullptr;
    {
        QMutexLocker lock(ctx.mutex);
        program = settingField(*ctx.block, 3370, 0, 0, 2);
        interval = settingField(*ctx.block, 3370, 0, 2, 1);
    }

    Built built;
    // The editors are created with widgetHolder as their parent, but adding them to this page's
    // layout reparents them to the page.
    built.page = new QWidget(ctx.widgetHolder);
    auto *layout = new QVBoxLayout(built.page);
    layout->setMargin(9);

    auto *programEditor = new check_edit_widget(
            ctx.mutex, spinRow(tr("Номер программы CAN:"), program, 2, 65535, QString()), ctx.widgetHolder);
    // This string-based connection calls the editor's Get_data slot on each update_set_views.
    QObject::connect(ctx.window, SIGNAL(update_set_views()), programEditor, SLOT(Get_data()));
    layout->addWidget(programEditor);
    layout->setAlignment(programEditor, Qt::AlignLeft);

    auto *intervalEditor = new check_edit_widget(
            ctx.mutex,
            spinRow(tr("Интервал времени между кадрами CAN, сек.:"), interval, 1, 255,
                    tr("Данные с CAN-шины автомобиля будут выдаваться с этим интервалом")),
            ctx.widgetHolder);
    QObject::connect(ctx.window, SIGNAL(update_set_views()), intervalEditor, SLOT(Get_data()));
    layout->addWidget(intervalEditor);

    built.firmwareButton = new QPushButton(ctx.widgetHolder);
    built.firmwareButton->setText(tr("Обновить ПО CAN-процессора"));
    layout->addWidget(built.firmwareButton);

    built.infoLabel = new QLabel(ctx.widgetHolder);
    built.infoLabel->setText(infoText(canInfo));
    layout->addWidget(built.infoLabel);

    layout->setAlignment(intervalEditor, Qt::AlignLeft);
    layout->addStretch(1);
    return built;
}
