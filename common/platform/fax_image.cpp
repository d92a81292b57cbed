#include "fax_image.h"

#include <array>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// The run-length codes of fax machines, as their recommendation tables them: the terminating codes
// of the runs 0 to 63, then the make-up codes of 64 to 1728 by 64, for white and for black, and
// the make-up codes of 1792 to 2560 both share.
constexpr std::array<const char *, 64> WHITE_TERMINATING = {
    "00110101", "000111",   "0111",     "1000",     "1011",     "1100",     "1110",     "1111",
    "10011",    "10100",    "00111",    "01000",    "001000",   "000011",   "110100",   "110101",
    "101010",   "101011",   "0100111",  "0001100",  "0001000",  "0010111",  "0000011",  "0000100",
    "0101000",  "0101011",  "0010011",  "0100100",  "0011000",  "00000010", "00000011", "00011010",
    "00011011", "00010010", "00010011", "00010100", "00010101", "00010110", "00010111", "00101000",
    "00101001", "00101010", "00101011", "00101100", "00101101", "00000100", "00000101", "00001010",
    "00001011", "01010010", "01010011", "01010100", "01010101", "00100100", "00100101", "01011000",
    "01011001", "01011010", "01011011", "01001010", "01001011", "00110010", "00110011", "00110100"};
constexpr std::array<const char *, 27> WHITE_MAKEUP = {
    "11011",     "10010",     "010111",    "0110111",   "00110110",  "00110111",  "01100100",
    "01100101",  "01101000",  "01100111",  "011001100", "011001101", "011010010", "011010011",
    "011010100", "011010101", "011010110", "011010111", "011011000", "011011001", "011011010",
    "011011011", "010011000", "010011001", "010011010", "011000",    "010011011"};
constexpr std::array<const char *, 64> BLACK_TERMINATING = {
    "0000110111",   "010",          "11",           "10",           "011",          "0011",
    "0010",         "00011",        "000101",       "000100",       "0000100",      "0000101",
    "0000111",      "00000100",     "00000111",     "000011000",    "0000010111",   "0000011000",
    "0000001000",   "00001100111",  "00001101000",  "00001101100",  "00000110111",  "00000101000",
    "00000010111",  "00000011000",  "000011001010", "000011001011", "000011001100", "000011001101",
    "000001101000", "000001101001", "000001101010", "000001101011", "000011010010", "000011010011",
    "000011010100", "000011010101", "000011010110", "000011010111", "000001101100", "000001101101",
    "000011011010", "000011011011", "000001010100", "000001010101", "000001010110", "000001010111",
    "000001100100", "000001100101", "000001010010", "000001010011", "000000100100", "000000110111",
    "000000111000", "000000100111", "000000101000", "000001011000", "000001011001", "000000101011",
    "000000101100", "000001011010", "000001100110", "000001100111"};
constexpr std::array<const char *, 27> BLACK_MAKEUP = {
    "0000001111",    "000011001000",  "000011001001",  "000001011011",  "000000110011",
    "000000110100",  "000000110101",  "0000001101100", "0000001101101", "0000001001010",
    "0000001001011", "0000001001100", "0000001001101", "0000001110010", "0000001110011",
    "0000001110100", "0000001110101", "0000001110110", "0000001110111", "0000001010010",
    "0000001010011", "0000001010100", "0000001010101", "0000001011010", "0000001011011",
    "0000001100100", "0000001100101"};
constexpr std::array<const char *, 13> EXTENDED_MAKEUP = {
    "00000001000",  "00000001100",  "00000001101",  "000000010010", "000000010011",
    "000000010100", "000000010101", "000000010110", "000000010111", "000000011100",
    "000000011101", "000000011110", "000000011111"};

// The two-dimensional codes: a pass, a horizontal pair of runs, and a change on the coded line
// from three to the left (index 0) to three to the right (index 6) of its match on the line above.
constexpr const char *PASS = "0001";
constexpr const char *HORIZONTAL = "001";
constexpr std::array<const char *, 7> VERTICAL = {"0000010", "000010", "010",    "1",
                                                  "011",     "000011", "0000011"};
constexpr const char *END_OF_LINE = "000000000001";

class Bits
{
public:
    void put(const char *code)
    {
        for (; *code; ++code) {
            current = uchar(current << 1 | (*code == '1'));
            if (++used == 8) {
                out.append(char(current));
                current = 0;
                used = 0;
            }
        }
    }
    void putRun(int length, bool black)
    {
        constexpr int LONGEST = 2560;
        while (length >= LONGEST) {
            put(EXTENDED_MAKEUP.back());
            length -= LONGEST;
        }
        if (length >= 64) {
            const int makeUp = length / 64 * 64;
            if (makeUp >= 1792)
                put(EXTENDED_MAKEUP[std::size_t((makeUp - 1792) / 64)]);
            else
                put((black ? BLACK_MAKEUP : WHITE_MAKEUP)[std::size_t(makeUp / 64 - 1)]);
            length -= makeUp;
        }
        put((black ? BLACK_TERMINATING : WHITE_TERMINATING)[std::size_t(length)]);
    }
    QByteArray finish()
    {
        if (used > 0)
            out.append(char(current << (8 - used)));
        return out;
    }

private:
    QByteArray out;
    uchar current = 0;
    int used = 0;
};

// Where the colour of a row changes, left to right, from white before its first pixel: black
// begins at the even places, white at the odd ones. Two places at the width end it.
void changesOf(const uchar *row, int width, std::vector<int> &changes)
{
    changes.clear();
    bool black = false;
    for (int x = 0; x < width; ++x) {
        // Black is the picture's first colour, bit 0.
        const bool here = !(row[x >> 3] & (0x80 >> (x & 7)));
        if (here != black) {
            changes.push_back(x);
            black = here;
        }
    }
    changes.push_back(width);
    changes.push_back(width);
}

} // namespace

QByteArray faxGroup4(const QImage &picture)
{
    const int width = picture.width();
    Bits bits;
    // The line above the first is white.
    std::vector<int> above{width, width}, line;
    for (int y = 0; y < picture.height(); ++y) {
        changesOf(picture.constScanLine(y), width, line);
        int a0 = -1;
        bool black = false;
        std::size_t fromAbove = 0, fromLine = 0;
        while (a0 < width) {
            // b1: the first change above right of a0 to the colour other than a0's; b2 the next.
            while (above[fromAbove] <= a0 && above[fromAbove] < width)
                ++fromAbove;
            std::size_t b = fromAbove;
            if ((b % 2 == 0) == black && above[b] < width)
                ++b;
            const int b1 = above[b];
            const int b2 = above[std::min(b + 1, above.size() - 1)];
            while (line[fromLine] <= a0 && line[fromLine] < width)
                ++fromLine;
            const int a1 = line[fromLine];
            if (b2 < a1) {
                bits.put(PASS);
                a0 = b2;
            } else if (a1 - b1 >= -3 && a1 - b1 <= 3) {
                bits.put(VERTICAL[std::size_t(a1 - b1 + 3)]);
                a0 = a1;
                black = !black;
            } else {
                const int a2 = line[std::min(fromLine + 1, line.size() - 1)];
                bits.put(HORIZONTAL);
                bits.putRun(a1 - std::max(a0, 0), black);
                bits.putRun(a2 - a1, !black);
                a0 = a2;
            }
        }
        std::swap(above, line);
    }
    bits.put(END_OF_LINE);
    bits.put(END_OF_LINE);
    return bits.finish();
}

} // namespace platform
