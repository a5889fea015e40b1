// The walk of a function's classic capability list, one for every reader of configuration
// space: the bus scan reads through the configuration access, the pages read an image.
#pragma once

// From the pointer in byte 0x34, each next pointer taken whole (low bits not masked, a
// pointer below 0x40 followed like any other). It ends at a pointer of 0, after 48
// capabilities, or when a capability or its next pointer would lie at or beyond `size`, so
// that a list that loops ends and no byte outside the space is read. `readByte(offset)`
// gives one byte of the space; `visit` gets each capability's offset and returns false to
// stop.
template <typename ReadByte, typename Visit>
void WalkCapabilityList(int size, ReadByte readByte, Visit visit) {
    if (size <= 0x34) return;
    unsigned pointer = readByte(0x34u);
    for (int count = 0; pointer != 0 && count < 48; ++count) {
        if (int(pointer) >= size) return;
        if (!visit(pointer)) return;
        if (int(pointer) + 1 >= size) return;
        pointer = readByte(pointer + 1);
    }
}
