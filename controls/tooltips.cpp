/*
 * Answers that tooltips are shown, under every condition.
 */
#include "controls/tooltips.h"

bool ShowToolTips() { return true; }
