#pragma once

#include <array>

#include <QString>

#include "tools/toolwindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The notes editor: asks for "Fi", shows the user's ten notes, marks the changed ones in red
// and sends only those.
class frmNotes : public ToolWindow
{
    Q_OBJECT
public:
    explicit frmNotes(modChess &mod);

    // The reply has ended: shows the notes it held. Until then, or until the request or its
    // reply is given up (lblNoReply then says so), the boxes can't be edited.
    void zParseNotes();
    // Shows the server's notes and clears every mark.
    void zSetDisp();
    // Sends the marked notes; false when they could not go out (the window then stays open).
    bool zSendChanges();

    std::array<QLineEdit *, 10> txtNote{};
    std::array<QLabel *, 10> lblNote{};
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdCurrent;
    // Hidden while the notes are awaited or were read; says why the boxes are not the server's
    // notes when the request or its reply was given up.
    QLabel *lblNoReply;

    bool isMarked(int index) const;

private:
    void requestNotes();
    // The reply timer or a connection change has ended the wait for the reply.
    void awaitedRepliesChanged();
    // No notes will come: says why and lets the user work.
    void gaveUp(const QString &why);
    void txtNote_Change(int index);
    void cmdOK_Click();
    void setEditable(bool editable);

    // What zSetDisp last put in each box; empty while it never has.
    std::array<QString, 10> m_shown;
    // "Fi" went out and its reply has neither ended nor been given up.
    bool m_awaiting = false;
};
