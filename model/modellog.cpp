/*
 * Defines lcModel, the category that the model's warnings and critical messages use.
 */
#include "modellog.h"

Q_LOGGING_CATEGORY(lcModel, "kelm.model")
