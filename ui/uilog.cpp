/*
 * Defines the lcUi logging category, named "kelm.ui", for UI log output.
 */
#include "uilog.h"

Q_LOGGING_CATEGORY(lcUi, "kelm.ui")
