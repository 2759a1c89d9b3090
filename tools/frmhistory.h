#pragma once

#include <QTimer>

#include "tools/toolwindow.h"

class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QAction;

// The game lists window: a player's history, journal or stored games as a table, with a row
// menu of commands on the listed game. Takes the player handed over in gPendingTopic after it
// is shown and asks for that player's history.
class frmHistory : public ToolWindow
{
    Q_OBJECT
public:
    explicit frmHistory(modChess &mod);

    void zHistoryList();
    void zJournalList();
    void zStoredList();
    void zGo(const QString &a);
    void zSetHistory();
    void zSetJournal();
    void zSetStored();
    QString zSaveFile();
    // Takes the player in gPendingTopic shortly, as a window just opened does.
    void startHandOver() { tmrHist->start(); }

    // The popup's commands on the selected row (the row menu's items).
    void mnuExamine_Click();
    void mnuReview_Click();
    void mnuMoves_Click();
    void mnuSavePGN_Click();
    void mnuMailStored_Click();
    void mnuAdd_Click(int index);
    void mnuRemove_Click();
    // Takes the selected row; false when no row is selected.
    bool takeSelection();

    QTimer *tmrHist;
    QLineEdit *txtPlayer;
    QTreeWidget *lvwHistory;
    QPushButton *cmdHistory;
    QPushButton *cmdJournal;
    QPushButton *cmdStored;
    QPushButton *cmdExit;
    QMenu *mnuGame;
    QAction *mnuAddJourn;
    QAction *mnuRemove;
    QString selGame;
    int selRow = 0;

private:
    void placeControls();
    void setUpTable();
    void buildGameMenu();
    void connectControls();
    void setLayout(int kind);
    void fill(int kind);
    void fitTable();
    void showListing();
    void takePlayer();
    void ask(int kind);
    QString opponentOrGame() const;
};
