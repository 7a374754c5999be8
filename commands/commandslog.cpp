/*
 * Defines the logging category "kelm.commands" for the command code.
 */
#include "commandslog.h"

Q_LOGGING_CATEGORY(lcCommands, "kelm.commands")
