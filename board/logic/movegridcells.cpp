/*
 * Holds the text and colour of each cell of a move list, together with a current cell and the cell
 * lit last. zGridLight() moves the highlight from the cell lit before to the current one, and
 * zSetTop() works out which row to scroll to.
 */
#include "board/logic/movegridcells.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QString MoveGridCells::text(int row, int col) const
{
    return inRange(row, col) ? m_cells[row][col].text : QString();
}

bool MoveGridCells::setText(int row, int col, const QString &text)
{
    if (!inRange(row, col))
        return false;
    m_cells[row][col].text = text;
    return true;
}

int MoveGridCells::color(int row, int col) const
{
    return inRange(row, col) ? m_cells[row][col].bgr : kPlainBgr;
}

bool MoveGridCells::setColor(int row, int col, int bgr)
{
    if (!inRange(row, col))
        return false;
    m_cells[row][col].bgr = bgr;
    return true;
}

bool MoveGridCells::setCurrent(int row, int col)
{
    if (!inRange(row, col))
        return false;
    m_row = row;
    m_col = col;
    return true;
}

void MoveGridCells::zInitMoveGrid()
{
    // Every cell is reset to empty text and the plain colour before the header is written.
    for (auto &row : m_cells)
        row.fill(Cell{});
    m_cells[0][1].text = u"White"_s;
    m_cells[0][2].text = u"Black"_s;
    m_row = 0;
    m_col = 2;
}

void MoveGridCells::zGridLight(QStringView an)
{
    const int r = m_row;
    const int c = m_col;
    const bool offLine = an == u"No";
    // A lit row of 0 means nothing has been lit yet, because the header row is never lit.
    if (m_litRow != 0) {
        int &bgr = m_cells[m_litRow][m_litCol].bgr;
        // When moving off the stored line, a cell lit as current turns plain and a cell lit as
        // off-line keeps a paler off-line mark. Otherwise, only an off-line mark turns pale, and
        // every other colour except the pale one turns plain.
        if (offLine) {
            if (bgr == kCurrentBgr)
                bgr = kPlainBgr;
            else if (bgr == kOffLineBgr)
                bgr = kOffLineBeforeBgr;
        } else if (bgr == kOffLineBgr) {
            bgr = kOffLineBeforeBgr;
        } else if (bgr != kOffLineBeforeBgr) {
            bgr = kPlainBgr;
        }
    }
    m_litRow = r;
    m_litCol = c;
    if (r > 0) {
        // A cell whose text matches the stored move gets the current colour, and "No" marks an
        // off-line move. Any other text leaves the cell's colour as it was.
        if (an == m_cells[r][c].text)
            m_cells[r][c].bgr = kCurrentBgr;
        else if (offLine)
            m_cells[r][c].bgr = kOffLineBgr;
    }
}

int MoveGridCells::zSetTop(int topRow, int visibleRows, int currentMove)
{
    int top = topRow;
    const int bottom = topRow + visibleRows - 1;
    // Example: with topRow 10 and 5 rows visible, the view covers rows 10 to 14. Move 20 gives top
    // 16, move 10 gives top 9, and move 1 gives top 1.
    if (currentMove > bottom && visibleRows > 0)
        top = currentMove - (visibleRows - 1);
    else if (currentMove < topRow + 1)
        top = currentMove <= 1 ? 1 : currentMove - 1;
    return std::clamp(top, 1, kRows - 1);
}
