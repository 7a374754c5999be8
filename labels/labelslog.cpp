/*
 * Defines the lcLabels logging category, named kelm.labels, that labelslog.h declares.
 */
#include "labelslog.h"

Q_LOGGING_CATEGORY(lcLabels, "kelm.labels")
