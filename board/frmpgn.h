#pragma once

#include <QString>
#include <QTableWidget>
#include <QWidget>

#include "board/logic/pgnreader.h"

class modChess;

// The game chooser: the games of a PGN file in a table of six columns, one window shared by
// every board. The board that filled it waits until a game is double-clicked (or chosen with
// Return) or the window is closed, and hears of the answer through the session's game choice.
class frmPGN : public QWidget
{
    Q_OBJECT
public:
    explicit frmPGN(modChess &mod);

    // The id of the board that filled the chooser.
    int frmCBid = 0;

    // Sets the six columns and their headers.
    void zSetGrid();
    // Shows the games of a file: the caption becomes the file's name and row n shows game n.
    // When the file holds more games than are listed, the caption says how many it holds.
    void fill(const QString &fileName, const pgnreader::Index &index);
    // Places the chooser below the top of the board that filled it, on the screen.
    void placeBesideBoard();

    QTableWidget *fxgPGN = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fxgPGN_DblClick(int row);
    void fitTable();

    modChess &m_mod;
    bool m_chosen = false;
};
