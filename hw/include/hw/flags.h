// The command-line flags: false at start and never cleared.
#pragma once

extern bool g_blAll;
extern bool g_blSu6xEP;
extern bool g_blNewGen3;
extern bool g_blNoEP;
