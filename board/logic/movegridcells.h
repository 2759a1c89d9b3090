#pragma once

#include <array>

#include <QString>
#include <QStringView>

// The cells of a board's move list: row 0 is the header, rows 1 to 200 one per move number;
// column 0 holds the number, 1 White's move, 2 Black's. Every cell has a text and a colour
// (blue-green-red). The list also has a current cell, which the board moves as the game goes
// on, and remembers the cell it lit last.
class MoveGridCells
{
public:
    static constexpr int kRows = 201;
    static constexpr int kColumns = 3;

    // Cell colours: the current move of the stored game, the current move made outside it
    // (lit with "No"), such a move that was current before, and every other cell.
    static constexpr int kCurrentBgr = 0xC0C0FF;
    static constexpr int kOffLineBgr = 0x80FFFF;
    static constexpr int kOffLineBeforeBgr = 0xC0FFFF;
    static constexpr int kPlainBgr = 0xFFFFFF;

    static bool inRange(int row, int col)
    {
        return row >= 0 && row < kRows && col >= 0 && col < kColumns;
    }

    // Out of range: "" and kPlainBgr, and writes are refused (false).
    QString text(int row, int col) const;
    bool setText(int row, int col, const QString &text);
    int color(int row, int col) const;
    bool setColor(int row, int col, int bgr);

    int row() const { return m_row; }
    int col() const { return m_col; }
    // Makes a cell current; one out of range is refused.
    bool setCurrent(int row, int col);

    // Empties every cell, writes the header texts "White" and "Black", and leaves the header's
    // Black cell (0, 2) current.
    void zInitMoveGrid();

    // Restores the colour of the cell lit before and lights the current cell: an, the text of
    // the current cell, marks a move of the stored game; "No" a move made outside it.
    void zGridLight(QStringView an);
    int litRow() const { return m_litRow; }
    int litCol() const { return m_litCol; }

    // The first row on view that shows currentMove, for a list showing visibleRows rows from
    // topRow: unchanged while the move shows; a move below the view becomes its last row, one at
    // or above the top row the second on view (row 1 stays the first). Always 1 to 200.
    static int zSetTop(int topRow, int visibleRows, int currentMove);

private:
    struct Cell
    {
        QString text;
        int bgr = kPlainBgr;
    };
    std::array<std::array<Cell, kColumns>, kRows> m_cells{};
    int m_row = 0;
    int m_col = 0;
    int m_litRow = 0;
    int m_litCol = 0;
};
