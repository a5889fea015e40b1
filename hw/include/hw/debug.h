// Diagnostics: one formatted line to the debugger output.
#pragma once

void DebugLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
