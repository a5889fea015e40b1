// How the frame reaches each page class (app/page_table.cpp binds them to its rows). Each
// page's source file defines its binding.
#pragma once

#include "app/page_table.h"
