/*
 * Builds two tabs: a tree of server blocks and SIM card blocks, and a scroll area that holds the
 * transmission widget. The server and SIM counts are read under the data mutex. Each server then
 * gets a ServerSettingsWidget, and each SIM gets a block of three line editors bound into its
 * element of setting 3002. Every editor and widget reloads on the window's update_set_views
 * signal.
 */
#include "serversettingspage.h"

#include "csystem.h"
#include "line_edit_widget.h"
#include "serversettingswidget.h"
#include "state/pagestyle.h"
#include "translationsettingswidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMutexLocker>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Gives its widget a style sheet just before the widget is first shown, then goes.
class SheetOnFirstShow : public QObject
{
public:
    // Parented to the widget, so it is deleted with the widget even if the widget is never shown.
    SheetOnFirstShow(QWidget *widget, const QString &sheet) : QObject(widget), m_sheet(sheet)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            // Removing itself first means the sheet is set only once, even if a second Show
            // arrives before the deferred delete runs.
            watched->removeEventFilter(this);
            static_cast<QWidget *>(watched)->setStyleSheet(m_sheet);
            deleteLater();
        }
        // The event is never consumed, so the show still goes ahead.
        return false;
    }

private:
    QString m_sheet;
};

// Translates in the MainWindow context, which matches the QT_TRANSLATE_NOOP marks in simFields.
QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

// One text of a SIM record: its label, whether that label is translated, its byte offset and
// width, and whether the editor masks it.
struct SimField {
    const char *label;
    bool translated;
    int offset;
    int size;
    bool secret;
};

// The three texts of a SIM card's 62-byte record of setting 3002.
const SimField simFields[] = {
    {"APN:", false, 0, 29, false},
    {QT_TRANSLATE_NOOP("MainWindow", "Имя пользователя:"), true, 30, 15, false},
    {QT_TRANSLATE_NOOP("MainWindow", "Пароль:"), true, 46, 15, true},
};

QWidget *simBlock(const PageBuildContext &ctx, uint8_t *record, uint16_t recordSize, int sim)
{
    auto *layout = new QVBoxLayout;
    layout->addWidget(new QLabel(tr("<b>Настройки SIM-карты %1</b>").arg(sim + 1)));
    for (const SimField &f : simFields) {
        LineEditDescr_t d;
        d.label = f.translated ? tr(f.label) : QString::fromLatin1(f.label);
        // A field that runs past the record's end gets null. For example, a 45-byte record covers
        // the APN (bytes 0..28) and the user name (30..44), but the password needs bytes 46..60,
        // so its editor gets null.
        d.value = (record && recordSize >= f.offset + f.size) ? record + f.offset : nullptr;
        d.size = f.size;
        d.kind = 0;
        auto *editor = new line_edit_widget(ctx.mutex, d, ctx.widgetHolder);
        if (f.secret)
            editor->setEchoMode(QLineEdit::PasswordEchoOnEdit);
        QObject::connect(ctx.window, SIGNAL(update_set_views()), editor, SLOT(Get_data()));
        layout->addWidget(editor);
    }
    auto *container = new QWidget(ctx.widgetHolder);
    container->setLayout(layout);
    return container;
}

} // namespace

void ServerSettingsPage::build(const PageBuildContext &ctx, QTreeView *connectionView, QScrollArea *transmissionArea)
{
    int servers = 0;
    int sims = 0;
    {
        QMutexLocker lock(ctx.mutex);
        servers = ctx.block->counts.serverCount;
        sims = ctx.block->counts.simCount;
    }

    // The model has four columns, but every widget sits in column 0 of a child row.
    auto *model = new QStandardItemModel(0, 4, ctx.modelHolder);
    auto *serverItem = new QStandardItem(tr("Настройки серверов мониторинга"));
    auto *networkItem = new QStandardItem(tr("Настройки сети"));
    model->appendRow(serverItem);
    model->appendRow(networkItem);
    connectionView->setModel(model);

    for (int i = 0; i < servers; ++i) {
        auto *widget = new ServerSettingsWidget(ctx.mutex, uint8_t(i), ctx.widgetHolder);
        QObject::connect(ctx.window, SIGNAL(update_set_views()), widget, SLOT(Get_data()));
        serverItem->appendRow(new QStandardItem);
        connectionView->setIndexWidget(model->index(i, 0, serverItem->index()), widget);
    }

    for (int i = 0; i < sims; ++i) {
        uint8_t *record = nullptr;
        uint16_t size = 0;
        {
            QMutexLocker lock(ctx.mutex);
            // A zero size means no element was found; the block then gets a null record, so all
            // three fields are null.
            size = ctx.block->Find_setting(3002, uint16_t(i), &record);
        }
        QWidget *block = simBlock(ctx, size ? record : nullptr, size, i);
        networkItem->appendRow(new QStandardItem);
        // Servers and SIMs each number their rows from 0 under their own group item.
        connectionView->setIndexWidget(model->index(i, 0, networkItem->index()), block);
    }

    auto *transmission = new TranslationSettingsWidget(ctx.mutex, ctx.exchange, ctx.widgetHolder);
    QObject::connect(ctx.window, SIGNAL(update_set_views()), transmission, SLOT(GetData()));
    transmission->setStyle(PageStyle::fusion());
    // Both the area and the widget get the same shared style.
    transmissionArea->setStyle(PageStyle::fusion());
    transmissionArea->setWidget(transmission);
    // A sheet repolishes each of the widget's thousands of children at once; most rebuilds
    // are never looked at, so the sheet waits for the first show.
    new SheetOnFirstShow(transmission, QStringLiteral("QWidget { background-color: white;}"));

    connectionView->setStyle(PageStyle::fusion());
    // Only column 0 is used, set to 700 pixels wide.
    connectionView->header()->resizeSection(0, 700);
    // The form's settings views cannot be expanded by the user, so the groups show open.
    connectionView->expandAll();
}
