#pragma once

// The piece image lists of the three piece sets and the choice of a list for a square size.
// 26 lists, largest images first within each set:
//   set 0 "Bookup": lists 0 to 7   (76, 64, 54, 46, 38, 32, 28, 24 pixels)
//   set 1 "Tarvel": lists 8 to 15  (the same sizes)
//   set 2 "GNU":    lists 16 to 25 (76, 64, 54, 49, 45, 40, 37, 33, 29, 25 pixels)
// Every list holds 12 square images, numbered from 1: White King, Queen, Rook, Bishop,
// Knight, Pawn (1 to 6), then the Black pieces in the same order (7 to 12).
namespace piecelists {

constexpr int kSetCount = 3;
constexpr int kListCount = 26;
constexpr int kImagesPerList = 12;

// The set a piece-set setting selects: 0 and 1 as they are, any other value the third set.
int setOf(int chessSet);
// The first and the last list of a set (given as a setting value, so any value is accepted).
int firstList(int chessSet);
int lastList(int chessSet);
// The set a list belongs to; -1 for a list outside 0 to 25.
int setOfList(int list);
// Width and height in pixels of the images of a list; 0 for a list outside 0 to 25.
int imageSize(int list);

// The list whose images a square of squarePixels pixels shows: the first list of the set
// whose images are no larger than the square, else the set's smallest list.
int chooseList(int chessSet, int squarePixels);

// The image number (1 to 12) of a piece code: White 1 to 6, Black 7 to 12; 0 for an empty
// square or a value that is no piece.
int imageIndex(int piece);

} // namespace piecelists
