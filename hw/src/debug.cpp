/*
 * Formats at most 511 characters into a stack buffer and sends the line to the debugger output.
 */
#include "hw/debug.h"

#include <cstdarg>
#include <cstdio>

#include "platform/win32.h"

void DebugLine(const char* format, ...) {
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    OutputDebugStringA(line);
}
