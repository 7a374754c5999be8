// PageStyle: the one Fusion style that every page view is given.
#pragma once

class QStyle;

class PageStyle {
public:
    // Created on first use and owned by the application, so page rebuilds do not pile up styles.
    static QStyle *fusion();
};
