/*
 * Points a page build context at the global block, mutex and these holders.
 */
#include "pagefixture.h"

PageBuildContext PageHolders::context(QMutex *mutex)
{
    PageBuildContext ctx;
    ctx.block = &System;
    ctx.mutex = mutex;
    ctx.modelHolder = &models;
    ctx.widgetHolder = &widgets;
    return ctx;
}
