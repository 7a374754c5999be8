#include "scenariosettingspage.h"

#include "csystem.h"
#include "scenario_widget.h"
#include "state/pagestyle.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMutexLocker>
#include <QStandardItemModel>
#include <QTreeView>

void ScenarioSettingsPage::build(const PageBuildContext &ctx, QTreeView *view)
{
    int count = 0;
    {
        QMutexLocker lock(ctx.mutex);
        count = ctx.block->counts.scenarioCount;
    }

    auto *model = new QStandardItemModel(ctx.modelHolder);
    view->setModel(model);

    // One sensor list for every editor of the page; the model holder drops it with the page.
    QStandardItemModel *sensors =
            count > 0 ? scenario_widget::sensorModel(ctx.mutex, ctx.block, ctx.exchange, ctx.language, ctx.modelHolder)
                      : nullptr;
    for (int n = 0; n < count; ++n) {
        auto *number = new QLabel(QStringLiteral("<b>%1</b>").arg(n + 1), ctx.widgetHolder);
        auto *editor = new scenario_widget(ctx.mutex, ctx.block, ctx.exchange, ctx.language, uint8_t(n),
                                           ctx.widgetHolder, sensors);
        QObject::connect(ctx.window, SIGNAL(update_set_views()), editor, SLOT(Get_data()));
        model->appendRow({new QStandardItem, new QStandardItem});
        // The frame takes over the editor's layout and with it the editor's controls;
        // the editor object stays behind and keeps driving them.
        auto *frame = new QFrame(ctx.widgetHolder);
        frame->setLayout(editor->layout());
        frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        view->setIndexWidget(model->index(n, 0), number);
        view->setIndexWidget(model->index(n, 1), frame);
    }

    view->setStyle(PageStyle::fusion());
    view->header()->resizeSections(QHeaderView::ResizeToContents);
    view->header()->resizeSection(0, 50);
}
