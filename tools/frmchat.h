#pragma once

#include <memory>

#include <QLineEdit>
#include <QTextEdit>
#include <QTimer>

#include "session/logic/recall.h"
#include "tools/toolwindow.h"
#include "widgets/consolewriter.h"

// A chat window: a conversation with one player or on one channel. Any number may be open; the
// dispatcher finds them by xBuddy. All share one placement, section "Chat".
class frmChat : public ToolWindow
{
    Q_OBJECT
public:
    explicit frmChat(modChess &mod);

    // The partner's handle or the channel number; empty until the question is answered.
    QString xBuddy;
    bool xBuddyKnown = false; // a tell from xBuddy has confirmed the handle

    // Enter in the input line: sends it while connected; KeyAscii 0 when it was sent.
    void zTxtTell(int &KeyAscii);
    // Puts a sent line at the top of this window's recall list.
    void zShiftReg(const QString &send);

    // Appends text at the end of the log in a colour (blue-green-red), whatever the user has
    // clicked or selected there.
    void zWrite(const QString &text, int bgrColor);
    // Colours and font from the shared settings.
    void applyStyle();

    // The text a chat line sends for what was typed: a tell to the partner, unless the typed
    // text is itself a tell command ("tell", a handle or channel, and a message).
    static QString tellCommand(const QString &buddy, const QString &typed);
    // The caption for a partner: "Chat on N" for a channel (a number, or one character), else
    // "Chat with H".
    static QString captionFor(const QString &buddy);

    QTextEdit *txtChat;
    QLineEdit *txtTell;
    QTimer *tmrStart;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void tmrStart_Timer();
    bool historyKey(QKeyEvent *event);
    bool txtChat_KeyPress(QKeyEvent *event);

    std::unique_ptr<ConsoleWriter> m_log;
    recall::Entries m_history;
    int m_historyPos = 0;
};
