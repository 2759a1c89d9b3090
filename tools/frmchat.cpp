/*
 * Shows a read-only chat log above a one-line input, with the window's own event filter handling
 * keys on both widgets. Shortly after construction a one-shot timer asks for the chat partner, and
 * an empty or cancelled answer closes the window. Return in the input, or in the log, sends the
 * line through zTxtTell: it is wrapped in a tell command unless the user typed their own, sent,
 * stored in the module's last-sent fields and the recall history, and echoed to the log. Up and
 * Down step through that history, and printable keys typed into the log are moved into the input.
 */
#include "tools/frmchat.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "session/frmchessclient.h"
#include "session/logic/textnum.h"
#include "session/modchess.h"
#include "widgets/bgrcolor.h"
#include "widgets/commandline.h"

using namespace Qt::StringLiterals;

frmChat::frmChat(modChess &mod)
    : ToolWindow(mod, u"frmChat"_s)
    , txtChat(new QTextEdit(this))
    , txtTell(new QLineEdit(this))
    , tmrStart(new QTimer(this))
{
    setWindowTitle(u"Chat"_s);
    txtChat->setObjectName(u"txtChat"_s);
    txtChat->setReadOnly(true);
    txtChat->setUndoRedoEnabled(false);
    txtChat->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtTell->setObjectName(u"txtTell"_s);
    m_log = std::make_unique<ConsoleWriter>(txtChat);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(txtChat, 1);
    layout->addWidget(txtTell);
    txtChat->installEventFilter(this);
    txtTell->installEventFilter(this);
    // The lambda supplies the key code 13 that zTxtTell checks; the value it writes back is not
    // used here.
    connect(txtTell, &QLineEdit::returnPressed, this, [this] {
        int key = 13;
        zTxtTell(key);
    });

    // A client area of 7575 by 5250 twips until a stored placement says otherwise.
    resize(textnum::pixelsFromTwips(7575), textnum::pixelsFromTwips(5250));
    applyStyle();
    usePlacement(u"Chat"_s, u"chesschat.def"_s, placement::Keys::PositionAndSize);

    // The delay lets the window show before the modal prompt; tmrStart_Timer stops the timer
    // itself, so the prompt appears once.
    startOneShot(tmrStart, u"tmrStart"_s, 200, &frmChat::tmrStart_Timer);
}

void frmChat::applyStyle()
{
    styleLogAndInput(txtChat, m_mod.gColorTell, txtTell);
}

QString frmChat::captionFor(const QString &buddy)
{
    // A name shorter than two characters, or one that leadingNumber reads as a nonzero number,
    // gets "Chat on"; for example "x" gives "Chat on x", and "bob" gives "Chat with bob".
    if (buddy.size() < 2 || textnum::leadingNumber(buddy) != 0)
        return u"Chat on "_s + buddy;
    return u"Chat with "_s + buddy;
}

QString frmChat::tellCommand(const QString &buddy, const QString &typed)
{
    // "tell", a blank, a handle or channel, a blank and a message: the user addresses someone
    // on purpose. Anything else ("tellme", "telling you", "tell" alone) is said to the partner.
    const QStringList words = typed.split(u' ', Qt::SkipEmptyParts);
    // "tell bob hi" has three words and starts with "tell " followed by one blank, so it is sent
    // unchanged. "tell bob" has only two words and becomes "Tell <buddy> tell bob". " tell bob hi"
    // fails startsWith because of the leading blank, so it is wrapped too.
    if (words.size() >= 3 && words.at(0).compare(u"tell", Qt::CaseInsensitive) == 0
        && typed.startsWith(words.at(0) + u' '))
        return typed;
    return u"Tell "_s + buddy + u' ' + typed;
}

void frmChat::tmrStart_Timer()
{
    tmrStart->stop();
    // The input dialog runs its own event loop, and the window may be deleted meanwhile, so the
    // guard is checked before any member is touched.
    QPointer<frmChat> self(this);
    const std::optional<QString> answer =
        m_mod.platform().dialogs.input(u"Chat with "_s, u"Chat Box"_s, m_mod.gPendingBuddy);
    if (!self)
        return;
    const QString buddy = answer ? answer->trimmed() : QString();
    if (buddy.isEmpty()) {
        close();
        return;
    }
    xBuddy = buddy;
    setWindowTitle(captionFor(xBuddy));
    txtTell->setFocus();
}

void frmChat::zTxtTell(int &KeyAscii)
{
    // Without a connection or a partner nothing is sent, and the typed text stays in the input.
    if (KeyAscii != 13 || !m_mod.isConnected() || xBuddy.isEmpty())
        return;
    const QString typed = txtTell->text();
    const QString s = tellCommand(xBuddy, typed);
    m_mod.zSendLine(s);
    m_mod.gLastSent = s;
    m_mod.gLastTyped = s;
    m_mod.gLastChatTarget = xBuddy;
    // The history and the log echo get the text as typed, while the gLast fields get the full
    // command.
    zShiftReg(typed);
    zWrite(typed + u"\r\n"_s, m_mod.gColorCopy);
    if (frmChessClient *main = m_mod.mainWindow())
        main->noteTypedLine(s);
    txtTell->clear();
    // Zeroing the key tells the caller that the Return was consumed.
    KeyAscii = 0;
}

void frmChat::zShiftReg(const QString &send)
{
    recall::push(m_history, m_historyPos, send);
}

void frmChat::zWrite(const QString &text, int bgrColor)
{
    m_log->write(text, colorOf(bgrColor));
}

bool frmChat::historyKey(QKeyEvent *event)
{
    std::optional<QString> entry;
    if (event->key() == Qt::Key_Up)
        entry = recall::older(m_history, m_historyPos, txtTell->text());
    else if (event->key() == Qt::Key_Down)
        entry = recall::newer(m_history, m_historyPos);
    else
        return false;
    // At either end of the history no entry comes back and the text is left as it is, but the key
    // is still consumed.
    if (entry)
        txtTell->setText(*entry);
    txtTell->end(false);
    return true;
}

bool frmChat::txtChat_KeyPress(QKeyEvent *event)
{
    if (historyKey(event)) {
        txtTell->setFocus();
        return true;
    }
    if (event->key() == Qt::Key_Backspace) {
        QString text = txtTell->text();
        // chop(1) on an empty text leaves it empty.
        text.chop(1);
        txtTell->setText(text);
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        int key = 13;
        zTxtTell(key);
    } else {
        // Printable characters only: control characters (Ctrl+C to copy, Tab, Escape) stay with
        // the log and never reach the input line as characters.
        const QString text = event->text();
        if (text.isEmpty() || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        for (QChar c : text) {
            if (!c.isPrint())
                return false;
        }
        txtTell->setText(txtTell->text() + text);
    }
    txtTell->end(false);
    txtTell->setFocus();
    return true;
}

bool frmChat::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // In the input only Up and Down are taken; every other key reaches the QLineEdit as usual.
        if (watched == txtTell)
            return historyKey(key);
        if (watched == txtChat)
            return txtChat_KeyPress(key);
    }
    return ToolWindow::eventFilter(watched, event);
}

void frmChat::resizeEvent(QResizeEvent *event)
{
    // The layout keeps the log above the input line at any size; a window made too small for
    // both goes back to the corner at 4800 by 3600 twips.
    ToolWindow::resizeEvent(event);
    // A minimized window is skipped, so its shrunken frame never triggers the reset.
    if (!isMinimized() && (outerWidthTwips() < 120 || outerHeightTwips() < 750)) {
        move(0, 0);
        resizeOuterTwips(4800, 3600);
    }
}
