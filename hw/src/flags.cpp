/*
 * Defines the four command-line flags, each initialised to false.
 */
#include "hw/flags.h"

bool g_blAll = false;
bool g_blSu6xEP = false;
bool g_blNewGen3 = false;
bool g_blNoEP = false;
