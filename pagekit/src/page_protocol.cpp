#include "pagekit/page_protocol.h"

unsigned char* g_pCfgImage = nullptr;
int g_nCfgSize = 0;
unsigned char g_ucModifiedWidth[4096] = {};
bool g_blEditEnabled = false;
alignas(4) unsigned char ep[kEepromImageSize] = {};

namespace {

void Mark(unsigned offset, unsigned width) {
    for (unsigned k = offset; k < offset + width; ++k) g_ucModifiedWidth[k] = static_cast<unsigned char>(width);
}

// Records the bytes [from, to) of a dropped record as records of their own, each a naturally
// aligned access (a byte, or a word at an even offset): "Set" then writes exactly the bytes
// that the dropped record would have written, and never an access that is misaligned or
// that runs across a dword into another register.
void MarkAligned(unsigned from, unsigned to) {
    while (from < to) {
        unsigned width = (from % 2 == 0 && to - from >= 2) ? 2 : 1;
        Mark(from, width);
        from += width;
    }
}

}  // namespace

void RecordEdit(unsigned offset, unsigned width) {
    if (width == 0 || width > 4 || g_nCfgSize <= 0 || offset + width > unsigned(g_nCfgSize) || offset + width > 4096)
        return;
    const unsigned end = offset + width;
    // The bytes of dropped records that the new record does not cover: at most one run on
    // each side of it.
    unsigned keepFrom[2] = {}, keepTo[2] = {};
    int kept = 0;
    // The pending edits as "Set" walks them: a run of w entries holding w from a start.
    unsigned i = 0;
    while (i < 4096) {
        unsigned w = g_ucModifiedWidth[i];
        if (w == 0) {
            ++i;
            continue;
        }
        unsigned recordEnd = i + w > 4096 ? 4096 : i + w;
        bool whole = w <= 4 && i + w <= 4096;
        for (unsigned k = i + 1; whole && k < recordEnd; ++k) whole = g_ucModifiedWidth[k] == w;
        if (whole && i <= offset && end <= recordEnd) {
            // The new register lies inside a pending one (a word of a dword that another page
            // shows whole, or the same register again): the image already holds the new
            // bytes, and the pending record writes them with the rest of its register.
            return;
        }
        if (i < end && offset < recordEnd) {
            // A pending record that the new one overlaps goes, so that no byte belongs to two
            // records; the bytes of it that the new record does not cover keep their edit.
            for (unsigned k = i; k < recordEnd; ++k) g_ucModifiedWidth[k] = 0;
            if (whole && i < offset && kept < 2) {
                keepFrom[kept] = i;
                keepTo[kept++] = offset;
            }
            if (whole && recordEnd > end && kept < 2) {
                keepFrom[kept] = end;
                keepTo[kept++] = recordEnd;
            }
        }
        i = recordEnd;
    }
    Mark(offset, width);
    for (int k = 0; k < kept; ++k) MarkAligned(keepFrom[k], keepTo[k]);
}
