// The text boxes of the pages are small: a style installed once for the whole program trims
// the theme's padding and minimum height of entries, so that boxes sized for their digits
// stay compact while still showing every digit.
#pragma once

void InstallCompactEntryStyle();
