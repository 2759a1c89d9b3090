#pragma once

#include "tools/toolwindow.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// "Evaluate Player": a player's handle and a game number (or journal slot letter) turned into
// server commands (examine the game, its move list, mail it, save it as PGN, the player's
// history, journal, stored games, statistics). A board opens it and it stands beside that board;
// "Save PGN" asks through that board's save dialog.
class frmExamine : public ToolWindow
{
    Q_OBJECT
public:
    explicit frmExamine(modChess &mod);

    // Opens the window for a board: a new one is placed beside the board; an open one only
    // takes the board over and comes forward, where it is and with its boxes as they are.
    static frmExamine *zShowFor(modChess &mod, int boardId);

    // The pause between "unex" and the examine command.
    static constexpr int kExaminePauseMs = 550;

    int frmCBid = 0; // id of the board that opened it

    // The scroll bar's game number: 99 at the top, 0 at the bottom.
    int gameScrollValue() const;
    void setGameScrollValue(int value);

    void cmdGame_Click();
    void cmdUnEx_Click();
    void cmdMoves_Click();
    void cmdMail_Click();
    void cmdPGN_Click();
    void cmdHistory_Click();
    void cmdJournal_Click();
    void cmdStored_Click();
    void cmdStats_Click();
    void cmdExit_Click();

    QLabel *lblHandle;
    QLineEdit *txtHandle;
    QLabel *lblGame;
    QLineEdit *txtGame;
    QScrollBar *vscGame;
    QGroupBox *fraShow;
    QPushButton *cmdStats;
    QPushButton *cmdHistory;
    QPushButton *cmdJournal;
    QPushButton *cmdStored;
    QGroupBox *frmGame;
    QPushButton *cmdGame;
    QPushButton *cmdMoves;
    QPushButton *cmdPGN;
    QPushButton *cmdMail;
    QPushButton *cmdUnEx;
    QPushButton *cmdExit;

private:
    void useDialogFont();
    void placeControls();
    void setUpGameBar();
    void connectControls();
    void fillFromLastExit();
    void placeBesideBoard();
    void txtGame_Change(const QString &text);
    void txtGame_EditingDone();
    void vscGame_Change();
    // The handle and the game as the boxes hold them, joined by a blank.
    QString handleAndGame() const;
};
