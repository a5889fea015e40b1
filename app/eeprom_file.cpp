#include "app/eeprom_file.h"

#include "controls/hexvalue.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned kRowBytes = 16;
constexpr unsigned kRows = kEepromImageSize / kRowBytes;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One row layout: the header of a row (the row's number in it as hexadecimal digits of
// either case), and whether one character after the header is skipped before the fields.
struct Layout {
    unsigned digits;         // hexadecimal digits of the number
    const char* after;       // the text that follows them
    bool byteIndex;          // the number is the row's first byte index (else the row number)
    bool skipsOneCharacter;  // one character of any kind but a line end follows, skipped
};

constexpr Layout kLayoutA{4, " : ", true, false};
constexpr Layout kLayoutB{3, "x:", false, true};

std::string HeaderA(unsigned row) {
    char h[16];
    std::snprintf(h, sizeof h, "%04X : ", row * kRowBytes);
    return h;
}

// A line that starts with a row header: where the line starts, the number the header gives
// and the header's length.
struct RowLine {
    size_t line;
    unsigned number;
    size_t headerLength;
};

// Where a row header of the layout starts a line (after blanks) at `line`: the number it
// gives and the length of the header; false when the line starts with no such header.
bool HeaderAt(const std::string& text, size_t line, const Layout& layout, unsigned* number, size_t* length) {
    size_t p = line;
    while (p < text.size() && IsBlank(text[p])) ++p;
    unsigned value = 0;
    for (unsigned k = 0; k < layout.digits; ++k, ++p) {
        if (p >= text.size()) return false;
        const int digit = HexDigitValue(text[p]);
        if (digit < 0) return false;
        value = value * 16 + unsigned(digit);
    }
    const size_t afterLength = std::strlen(layout.after);
    if (text.compare(p, afterLength, layout.after) != 0) return false;
    *number = value;
    *length = p + afterLength - line;
    return true;
}

// The lines of the text that start with a row header of the layout, in their order.
std::vector<RowLine> RowLines(const std::string& text, const Layout& layout) {
    std::vector<RowLine> rows;
    for (size_t line = 0; line < text.size();) {
        RowLine row{line, 0, 0};
        if (HeaderAt(text, line, layout, &row.number, &row.headerLength)) rows.push_back(row);
        const size_t next = text.find('\n', line);
        if (next == std::string::npos) break;
        line = next + 1;
    }
    return rows;
}

std::string Format(const char* format, unsigned a, unsigned b = 0, unsigned c = 0, unsigned d = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

// "the row of bytes 10h-1Fh"
std::string RowName(unsigned row) {
    return Format("the row of bytes %02Xh-%02Xh", row * kRowBytes, row * kRowBytes + kRowBytes - 1);
}

// A field as the user sees it in a message, in double quotes: at most eight characters,
// anything that is not printable shown as '?'.
std::string Quoted(const std::string& field) {
    std::string shown = "\"";
    for (size_t k = 0; k < field.size() && k < 8; ++k) {
        unsigned char c = static_cast<unsigned char>(field[k]);
        shown += c >= 0x20 && c < 0x7F ? char(c) : '?';
    }
    if (field.size() > 8) shown += "...";
    shown += '"';
    return shown;
}

class Parser {
public:
    Parser(const std::string& text, const Layout& layout) : m_text(text), m_layout(layout) {}

    // Takes the rows into `bytes`; false with the fault set when the text is refused.
    bool Run(unsigned char* bytes, EepromFileParse* result) {
        if (!FindRows(result)) return false;
        unsigned row = 0;
        bool shortRow = false;
        for (; row < kRows && !shortRow; ++row) {
            if (m_rows[row].at == std::string::npos) break;
            unsigned count = 0;
            if (!TakeRow(row, bytes + row * kRowBytes, &count, result)) return false;
            result->stored = row * kRowBytes + count;
            shortRow = count < kRowBytes;
        }
        // The rows taken end here: no later row may occur.
        for (unsigned later = row; later < kRows; ++later) {
            const size_t at = m_rows[later].at;
            if (at == std::string::npos) continue;
            if (shortRow)
                return Refuse(result, at,
                              RowName(row - 1) + Format(" holds only %u bytes, but ", result->stored % kRowBytes) +
                                  RowName(later) + " follows");
            return Refuse(result, at, "no " + RowName(row).substr(4) + ", but " + RowName(later) + " follows");
        }
        return true;
    }

    // Refuses the text, naming the line of `at`.
    bool Refuse(EepromFileParse* result, size_t at, const std::string& fault) const {
        result->line = LineOf(at);
        result->fault = fault;
        return false;
    }

private:
    unsigned LineOf(size_t at) const {
        unsigned line = 1;
        for (size_t k = 0; k < at && k < m_text.size(); ++k)
            if (m_text[k] == '\n') ++line;
        return line;
    }

    static std::string CutOff(unsigned number) {
        return RowName(number) + " is cut off: the file ends inside it, without a line end";
    }

    // Finds the row of each line that starts with a row header of the layout. Refused: a row
    // that stands twice, a row beyond the image, a header that starts no row of 16 bytes.
    bool FindRows(EepromFileParse* result) {
        for (const RowLine& found : RowLines(m_text, m_layout)) {
            const size_t line = found.line;
            const unsigned number = found.number;
            if (m_layout.byteIndex && number % kRowBytes != 0)
                return Refuse(result, line,
                              Format("the row at %04Xh does not start a row of 16 bytes (rows start at 0000, "
                                     "0010, 0020, ...)",
                                     number));
            const unsigned row = m_layout.byteIndex ? number / kRowBytes : number;
            if (row >= kRows)
                return Refuse(result, line,
                              Format("the row of bytes %03Xh-%03Xh lies beyond the %u bytes of the image",
                                     row * kRowBytes, row * kRowBytes + kRowBytes - 1, unsigned(kEepromImageSize)));
            if (m_rows[row].at != std::string::npos)
                return Refuse(result, line,
                              RowName(row) + Format(" stands twice, in line %u and here", LineOf(m_rows[row].at)));
            m_rows[row] = {line, found.headerLength};
        }
        return true;
    }

    // The row `number`: its fields into `row`, their number into *count.
    bool TakeRow(unsigned number, unsigned char* row, unsigned* count, EepromFileParse* result) const {
        const size_t at = m_rows[number].at;
        size_t p = at + m_rows[number].headerLength;
        size_t end = m_text.find('\n', p);
        // The file may end after a row without a line end (an editor may drop the last one);
        // a row it ends in before the row's 16 bytes is taken for a file cut off.
        const bool lastLineOpen = end == std::string::npos;
        if (lastLineOpen) end = m_text.size();
        if (m_layout.skipsOneCharacter && p < end) ++p;
        *count = 0;
        while (p < end) {
            while (p < end && IsBlank(m_text[p])) ++p;
            if (p == end) break;
            size_t fieldEnd = p;
            while (fieldEnd < end && !IsBlank(m_text[fieldEnd])) ++fieldEnd;
            std::string field = m_text.substr(p, fieldEnd - p);
            const bool byte = field.size() == 2 && HexDigitValue(field[0]) >= 0 && HexDigitValue(field[1]) >= 0;
            if (!byte && lastLineOpen && fieldEnd == end) return Refuse(result, at, CutOff(number));
            if (!byte)
                return Refuse(result, at,
                              Quoted(field) + " in " + RowName(number) + " is not a byte of two hexadecimal digits");
            if (*count == kRowBytes)
                return Refuse(result, at, RowName(number) + Format(" holds more than %u bytes", kRowBytes));
            row[(*count)++] = static_cast<unsigned char>(HexDigitValue(field[0]) * 16 + HexDigitValue(field[1]));
            p = fieldEnd;
        }
        if (*count == 0) return Refuse(result, at, RowName(number) + " holds no byte");
        if (lastLineOpen && *count < kRowBytes) return Refuse(result, at, CutOff(number));
        return true;
    }

    const std::string& m_text;
    const Layout& m_layout;
    // Each row's line (npos: the text has no such row) and the length of its header.
    struct Row {
        size_t at = std::string::npos;
        size_t headerLength = 0;
    };
    Row m_rows[kRows];
};

// Whether a line of the text starts with the row header of byte 0 in the layout.
bool HasRowZero(const std::string& text, const Layout& layout) {
    for (const RowLine& row : RowLines(text, layout))
        if (row.number == 0) return true;
    return false;
}

}  // namespace

std::string FormatEepromFile(const std::string& title, const unsigned char* image, unsigned length) {
    if (length > kEepromImageSize) length = kEepromImageSize;
    std::string out = title + " EEPROM\n\n";
    char piece[16];
    for (unsigned row = 0; row < length; row += kRowBytes) {
        out += HeaderA(row / kRowBytes);
        for (unsigned i = row; i < row + kRowBytes && i < length; ++i) {
            std::snprintf(piece, sizeof piece, "%02X ", unsigned(image[i]));
            out += piece;
        }
        out += '\n';
    }
    return out;
}

std::string EepromFileFirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

std::string EepromFileTitle(const std::string& text) {
    static const std::string kEnding = " EEPROM";
    const std::string line = EepromFileFirstLine(text);
    if (line.size() <= kEnding.size() || line.compare(line.size() - kEnding.size(), kEnding.size(), kEnding) != 0)
        return std::string();
    return line.substr(0, line.size() - kEnding.size());
}

EepromFileParse ParseEepromFile(const std::string& raw, unsigned char* image) {
    // A line end is one line feed; a carriage return before it belongs to it.
    std::string text;
    text.reserve(raw.size());
    for (size_t k = 0; k < raw.size(); ++k)
        if (!(raw[k] == '\r' && k + 1 < raw.size() && raw[k + 1] == '\n')) text += raw[k];

    EepromFileParse result;
    const Layout* layout = HasRowZero(text, kLayoutA)   ? &kLayoutA
                           : HasRowZero(text, kLayoutB) ? &kLayoutB
                                                        : nullptr;
    if (!layout) {
        result.fault = "it holds no row of byte 0 (\"0000 : \" or \"000x:\")";
        return result;
    }
    // The rows go into a copy first: a refused text leaves the image as it was.
    unsigned char bytes[kEepromImageSize];
    if (!Parser(text, *layout).Run(bytes, &result)) {
        result.stored = 0;
        return result;
    }
    std::memcpy(image, bytes, result.stored);
    result.loaded = true;
    return result;
}

EepromFileText ReadEepromFileText(const std::string& path) {
    EepromFileText file;
    // The type first: a pipe or a device is never opened, so that opening cannot wait for a
    // writer and reading cannot go on without end.
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) {
        file.systemError = errno;
        return file;
    }
    if (!S_ISREG(status.st_mode)) {
        file.result = EepromFileRead::NotRegular;
        return file;
    }
    // Opened without waiting, and looked at again: the name may have been replaced meanwhile.
    struct Descriptor {
        int fd;
        ~Descriptor() {
            if (fd >= 0) ::close(fd);
        }
    } opened{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (opened.fd < 0) {
        file.systemError = errno;
        return file;
    }
    if (::fstat(opened.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        file.result = EepromFileRead::NotRegular;
        return file;
    }
    if (status.st_size > off_t(kEepromFileMaxBytes)) {
        file.result = EepromFileRead::TooLarge;
        return file;
    }
    // At most one byte more than the bound is read, in case the file grows meanwhile.
    std::string text(kEepromFileMaxBytes + 1, '\0');
    size_t got = 0;
    while (got < text.size()) {
        ssize_t n = ::read(opened.fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            file.systemError = errno;
            file.result = EepromFileRead::ReadError;
            return file;
        }
        if (n == 0) break;
        got += size_t(n);
    }
    if (got > kEepromFileMaxBytes) {
        file.result = EepromFileRead::TooLarge;
        return file;
    }
    text.resize(got);
    file.text = std::move(text);
    file.result = EepromFileRead::Read;
    return file;
}
