#pragma once

#include <QTableView>

#include "board/logic/movegridcells.h"

class MoveGridModel;

// The move list beside the board: a header row ("White", "Black"), then one row per move
// number with the number, White's move and Black's. Rows and columns are numbered as the cells
// are (row 1 is move 1, column 0 the number), so row 0 is the header row.
//
// The cells live in MoveGridCells; writing one repaints that cell only. The current cell shows
// through its colour (the board lights it); the view itself selects nothing. A click on a move
// makes that cell current and reports it.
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

signals:
    void cellClicked(int row, int col);

protected:
    // Qt's view asks where the pointer is after every scroll, to light what comes under it: a
    // round trip to the display server for each new position that scrolls the list. The grid
    // lights nothing under the pointer, so it scrolls without asking.
    void verticalScrollbarValueChanged(int value) override;

private:
    MoveGridCells m_cells;
    MoveGridModel *m_model;
};
