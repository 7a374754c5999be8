// The program's version as the window title and the About text show it.
#pragma once

inline const char ProgramVersion[] = "1.24.1";
