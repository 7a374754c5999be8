/*
 * Defines the link code's logging category, reported under the name kelm.link.
 */
#include "linklog.h"

Q_LOGGING_CATEGORY(lcLink, "kelm.link")
