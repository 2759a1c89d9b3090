/*
 * Gives the piece image lists for each piece set, the pixel size of each list, the list to draw a
 * square of a given size with, and the image number for a signed piece code; all of these read the
 * size table and the first-list table below.
 */
#include "board/logic/piecelists.h"

#include <array>

#include "board/logic/pieces.h"

namespace piecelists {

namespace {

constexpr std::array<int, kListCount> kSizes = {
    76, 64, 54, 46, 38, 32, 28, 24, // set 0
    76, 64, 54, 46, 38, 32, 28, 24, // set 1
    76, 64, 54, 49, 45, 40, 37, 33, 29, 25, // set 2
};
// The closing entry lets the last set's range end be read as kFirst[set + 1], as lastList and
// setOfList do.
constexpr std::array<int, kSetCount + 1> kFirst = {0, 8, 16, kListCount};

} // namespace

int setOf(int chessSet)
{
    return chessSet == 0 || chessSet == 1 ? chessSet : 2;
}

int firstList(int chessSet)
{
    return kFirst[setOf(chessSet)];
}

int lastList(int chessSet)
{
    return kFirst[setOf(chessSet) + 1] - 1;
}

int setOfList(int list)
{
    if (list < 0 || list >= kListCount)
        return -1;
    int set = 0;
    while (list >= kFirst[set + 1])
        ++set;
    return set;
}

int imageSize(int list)
{
    return list < 0 || list >= kListCount ? 0 : kSizes[list];
}

int chooseList(int chessSet, int squarePixels)
{
    const int last = lastList(chessSet);
    // Sizes fall within a set, so the first fit is the largest that fits. Set 2 at 30 pixels gives
    // list 24 (29 pixels).
    for (int list = firstList(chessSet); list < last; ++list) {
        if (kSizes[list] <= squarePixels)
            return list;
    }
    return last;
}

int imageIndex(int piece)
{
    if (piece >= pieces::King && piece <= pieces::Pawn)
        return piece;
    // A Black piece is its White code negated and takes the image six numbers later.
    if (piece <= -pieces::King && piece >= -pieces::Pawn)
        return -piece + 6;
    return 0;
}

} // namespace piecelists
