#pragma once

#include <array>

#include <QRect>
#include <QSize>

// The arithmetic of a board window's layout. Everything is in pixels of the area the layout
// fills (the window's inside below its menu bar), with 15 twips to the pixel; the square size
// goes through twips first, as the window stores its size in twips, so the rounding is the same
// as for a stored size.
//
// The window is 8 squares + 186 pixels wide and 8 squares + 68 high:
//   across: 12 margin, the board (8 squares + a 4-pixel border), 8 gap, 133 move list, 3, the
//           25-pixel button column, 1;
//   down:   12 margin, the board, 14 holdings label, 21 command line, 17 status bar.
// The square size follows from the height alone; the width always snaps to match it.
namespace boardlayout {

constexpr int kMinSquare = 24;
// 8 squares + 68 stays within 2184 pixels (32760 twips), so every size still fits a 16-bit twip
// count when it is stored.
constexpr int kMaxSquare = 264;
constexpr int kExtraWidth = 186;
constexpr int kExtraHeight = 68;
constexpr int kMargin = 12; // left and top of the board
constexpr int kBoardBorder = 2; // each side of the board picture

// Controls the layout leaves where they were designed: the navigation buttons (first, back,
// forward, last) and the move label inside the navigation strip, in the strip's coordinates.
constexpr std::array<QRect, 4> kScrollButtons = {QRect(0, 0, 17, 18), QRect(17, 0, 17, 18),
                                                 QRect(94, 0, 17, 18), QRect(111, 0, 17, 18)};
constexpr QRect kMoveLabel(38, 2, 61, 17);
constexpr int kButton = 25; // the side of the square command buttons

struct Input
{
    int innerHeight = 0; // pixels; only the height decides the square size
    int chessSet = 0; // the piece-set setting
    bool flipped = false; // Black at the bottom
    bool unShown = false; // the game state shows the "Un" button
};

// Where everything goes, in the area's coordinates. Index 0 of the pairs is White's control,
// 1 Black's.
struct Layout
{
    int squarePixels = 0;
    int squareTwips = 0;
    int pieceList = 0; // 0 to 25
    int pieceSize = 0; // pixels of that list's images
    QSize inner; // the size the area snaps to
    QRect picChess; // the board picture, border included
    QRect grdMoves; // move list
    QRect picC; // navigation strip above the move list
    std::array<QRect, 2> lblColor{}; // "White", "Black" beside the clocks
    std::array<QRect, 2> lblTime{}; // the clocks
    std::array<QRect, 2> lblBug{}; // pieces in hand, above and below the board (the label
                                   // grows with its text from this corner)
    QRect txtSend; // command line, standing on the status bar
    QRect stbGame; // status bar
    int buttonLeft = 0; // the button column
    std::array<QRect, 10> cmdTell{};
    QRect cmdRes;
    QRect cmdDraw;
    QRect cmdUn;
    // Whether each button stays shown: only those that end at least 4 pixels above the command
    // line, the quick buttons also 6 above "Res" (which rises with "Draw" on a small board);
    // "Un" also needs the game state to show it.
    std::array<bool, 10> cmdTellShown{};
    bool cmdResShown = false;
    bool cmdDrawShown = false;
    bool cmdUnShown = false;
};

// The side of a square for an area innerHeightTwips high: in twips, then in whole pixels; never
// below kMinSquare or above kMaxSquare pixels.
int squarePixelsFor(int innerHeightTwips);

// The whole layout for an area.
Layout zBoardSetup(const Input &in);

// Whether a button keeps its place above the command line: its bottom edge plus 4 pixels lies at
// or above the command line's top.
bool zSolveConflict(const QRect &button, const QRect &txtSend);

// The move-list scrolling's count of rows on view: the first row (1 to 200) that does not show
// at all, minus 2, for a list whose viewport is viewportHeight high under a header row of
// headerHeight and rows of rowHeight. Counted as if the list were scrolled to its top, so a
// scrolled list does not lose the count. When all 200 rows show, visibleRows stays as it was.
int zFindBottomRow(int viewportHeight, int headerHeight, int rowHeight, int visibleRows);

// Where one square's picture goes within the square, and its frame.
struct SquareGeometry
{
    int pieceOffset = 0; // both axes; 0 when the piece is as large as the square or larger
    int frameWidth = 0; // lines of a last-move or premove frame
    int pieceFrameLines = 0; // of those, drawn again over the piece's own background
};
SquareGeometry squareGeometry(int squarePixels, int pieceSize);

} // namespace boardlayout
