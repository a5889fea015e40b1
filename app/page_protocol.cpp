/*
 * Defines the state that the pages and the frame share: the configuration image and its size, a
 * per-byte map of pending edit widths, the edit flag and two 512-byte EEPROM images. RecordEdit
 * adds one edit to that map.
 */
#include "app/page_protocol.h"

unsigned char* g_pCfgImage = nullptr;
int g_nCfgSize = 0;
unsigned char g_ucModifiedWidth[4096] = {};
bool g_blEditEnabled = false;
alignas(4) unsigned char ep[512] = {};
alignas(4) unsigned char ep_old[512] = {};

void RecordEdit(unsigned offset, unsigned width) {
    if (width == 0 || width > 4 || g_nCfgSize <= 0 || offset + width > unsigned(g_nCfgSize) || offset + width > 4096)
        return;
    // The pending edits as "Set" walks them: a run of w entries holding w from a start.
    unsigned i = 0;
    while (i < 4096) {
        unsigned w = g_ucModifiedWidth[i];
        if (w == 0) {
            ++i;
            continue;
        }
        unsigned end = i + w > 4096 ? 4096 : i + w;
        // Any earlier edit that overlaps the new one is dropped whole. A 4-byte edit at 8h
        // followed by a 2-byte one at Ah leaves only Ah-Bh, each holding 2.
        if (i < offset + width && offset < end)
            for (unsigned k = i; k < end; ++k) g_ucModifiedWidth[k] = 0;
        i = end;
    }
    for (unsigned k = offset; k < offset + width; ++k) g_ucModifiedWidth[k] = static_cast<unsigned char>(width);
}
