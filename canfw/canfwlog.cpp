/*
 * Defines the logging category "kelm.canfw" for the CAN firmware code.
 */
#include "canfwlog.h"

Q_LOGGING_CATEGORY(lcCanfw, "kelm.canfw")
