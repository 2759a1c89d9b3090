#pragma once

#include <array>
#include <memory>

#include <QColor>
#include <QGlyphRun>
#include <QList>
#include <QTableView>

#include "board/logic/movegridcells.h"

class MoveGridModel;
class QStyleOptionViewItem;
class MoveGridTexts;

// The move list beside the board: a header row ("White", "Black"), then one row per move
// number with the number, White's move and Black's. Rows and columns are numbered as the cells
// are (row 1 is move 1, column 0 the number), so row 0 is the header row.
//
// The cells live in MoveGridCells; writing one repaints that cell only. The current cell shows
// through its colour (the board lights it); the view itself selects nothing. A click on a move
// makes that cell current and reports it.
//
// Qt's table view paints the list, each cell through an item delegate of the list's own that
// draws what Qt's view and delegate would (background, text, grid lines) without the style's
// item-view work per cell: each text is laid out once per font and kept, shared by every list.
// The list repaints at every move of a game, so painting is most of its cost; a change repaints
// only the cells on view that now look different (which relies on Qt's view repainting no more
// than it is asked to; QUORV_PLAIN_QT leaves the view's own handling of changes in place).
// Clicks and assistive tools reach the cells through the view, as in any table.
class MoveGrid : public QTableView
{
    Q_OBJECT
public:
    explicit MoveGrid(QWidget *parent = nullptr);
    ~MoveGrid() override;

    const MoveGridCells &cells() const { return m_cells; }
    // For writing several cells at once; call cellsChanged for the rows written.
    MoveGridCells &cells() { return m_cells; }
    void cellsChanged(int firstRow, int lastRow);

    QString text(int row, int col) const { return m_cells.text(row, col); }
    void setText(int row, int col, const QString &text);
    int row() const { return m_cells.row(); }
    int col() const { return m_cells.col(); }
    void setCurrentCell(int row, int col);

    // Clears the list and writes its header; the header's Black cell is current.
    void zInitMoveGrid();
    // Lights the current cell (see MoveGridCells::zGridLight).
    void zGridLight(QStringView an);

    // The first move row on view (1 to 200), and scrolling to one.
    int topRow() const;
    void setTopRow(int row);
    // Whether any part of a move row is on view.
    bool rowVisible(int row) const;
    // Height of one move row in pixels.
    int rowHeight() const;
    // The font a cell's text is drawn in: the list's own, or a smaller one for a move that
    // would not fit its cell.
    QFont cellFont(int row, int col);

signals:
    void cellClicked(int row, int col);

protected:
    // Qt's view asks where the pointer is after every scroll, to light what comes under it: a
    // round trip to the display server for each new position that scrolls the list. The grid
    // lights nothing under the pointer, so it scrolls without asking.
    void verticalScrollbarValueChanged(int value) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void changeEvent(QEvent *event) override;

private:
    class CellPainter;
    // What a cell showed when it was last painted: its text, laid out in the list's font
    // (laidFont false once the font changed), the text's width, and its colour.
    struct Shown
    {
        QString text;
        QList<QGlyphRun> laid;
        qreal width = 0;
        int bgr = MoveGridCells::kPlainBgr;
        bool laidFont = false;
        int cellWidth = 0; // the cell's width inside its grid line, when laid out
        // A move too wide for its cell is laid out in a smaller font, fitted to the cell.
        bool fitted = false;
        QFont fittedFont;
        int fittedHeight = 0;
    };
    // What every cell is painted with, taken again after a change of font, style or colours.
    struct Metrics
    {
        bool valid = false;
        QColor gridColor;
        int textHeight = 0;
        int textMargin = 0;
    };
    const Metrics &metrics(const QStyleOptionViewItem &option);
    // The cell as it is now, its text laid out again only when it changed.
    const Shown &shownCell(int row, int col);
    // Pixels between a cell's edges and its text.
    int textMargin() const;

    MoveGridCells m_cells;
    std::shared_ptr<MoveGridTexts> m_texts;
    MoveGridModel *m_model;
    const bool m_narrowRepaints; // a change repaints the cells that look different only
    Metrics m_metrics;
    std::array<std::array<Shown, MoveGridCells::kColumns>, MoveGridCells::kRows> m_shown{};
};
