// The one switch for tooltips in the whole window: every builder that sets a tooltip asks it.
#pragma once

bool ShowToolTips();
