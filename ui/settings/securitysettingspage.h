// SecuritySettingsPage: builds the security tab: the access PIN and its use, authorised phones and keys.
#pragma once

#include "state/pagebuildcontext.h"

class QTreeView;

class SecuritySettingsPage {
public:
    static void build(const PageBuildContext &ctx, QTreeView *view);
};
