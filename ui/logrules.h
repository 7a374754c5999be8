// The program's logging rules: its own debug lines stay off unless
// QT_LOGGING_RULES (or a rules file) turns them on.
#pragma once

void applyProgramLogRules();
