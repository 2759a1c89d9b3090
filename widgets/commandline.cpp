/*
 * Routes the key presses of one QLineEdit through an event filter to actions every command line
 * shares, and leaves what differs between windows to the owner's callbacks (kibitzText,
 * whisperText, upKey, enter), which may be empty and are checked before each call. Recall walks
 * m_mod's shared list and position, so all command lines move through the same history. submit and
 * sendText are the two ways text leaves the line.
 */
#include "widgets/commandline.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>

#include "session/logic/recall.h"
#include "session/modchess.h"
#include "widgets/bgrcolor.h"

using namespace Qt::StringLiterals;

CommandLine::CommandLine(modChess &mod, QLineEdit *line)
    : QObject(line)
    , m_mod(mod)
    , m_line(line)
{
    // The filter sees each key press before the line edit does, so keyDown can take a key by
    // returning true.
    line->installEventFilter(this);
}

void CommandLine::sendText(const QString &text)
{
    m_line->setText(text);
    m_line->setFocus();
    if (enter)
        enter();
}

bool CommandLine::submit()
{
    // Returning before reading or clearing keeps the typed text in the line while disconnected.
    if (!m_mod.isConnected())
        return false;
    const QString line = m_line->text();
    m_mod.zUserCommand(line);
    m_line->clear();
    return true;
}

void CommandLine::applyStyle()
{
    QPalette palette = m_line->palette();
    palette.setColor(QPalette::Base, colorOf(m_mod.gColorBarBackgnd));
    palette.setColor(QPalette::Text, colorOf(m_mod.gColorType));
    m_line->setPalette(palette);
    m_line->setFont(consoleFont(m_mod.gMainFont));
}

QFont CommandLine::consoleFont(const QString &family)
{
    // When the family is not matched exactly, the machine's fixed-width font is used instead,
    // still at 9 points.
    QFont font(family, 9);
    if (!QFontInfo(font).exactMatch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(9);
    }
    return font;
}

void CommandLine::recallOlder()
{
    if (const auto entry = recall::older(m_mod.gRecall, m_mod.gRecallPos, m_line->text()))
        m_line->setText(*entry);
}

void CommandLine::recallNewer()
{
    if (const auto entry = recall::newer(m_mod.gRecall, m_mod.gRecallPos))
        m_line->setText(*entry);
}

bool CommandLine::keyDown(QKeyEvent *event)
{
    // Only Shift, Ctrl and Alt count, so the F9 test ignores other modifiers such as the keypad
    // flag.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Up:
        // Recall runs only when there is no upKey handler or the handler declines the key.
        if (!upKey || !upKey())
            recallOlder();
        break;
    case Qt::Key_Down:
        recallNewer();
        break;
    case Qt::Key_F5:
        m_line->setText(u"Say "_s);
        break;
    case Qt::Key_F7:
        m_line->setText(kibitzText ? kibitzText() : QString());
        break;
    case Qt::Key_F8:
        m_line->setText(whisperText ? whisperText() : QString());
        break;
    case Qt::Key_F9:
        if (mods != Qt::NoModifier) {
            m_mod.zOpenChat();
            // Returning false also lets the line edit see the modified F9.
            return false;
        }
        m_line->setText(u"Tell "_s + m_mod.gTellPartner + u' ');
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (enter)
            enter();
        // Enter returns at once, so the caret move and refocus below are skipped.
        return true;
    default:
        return false;
    }
    // Each key that set text leaves the caret at the end with nothing selected.
    m_line->end(false);
    m_line->setFocus();
    return true;
}

bool CommandLine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_line && event->type() == QEvent::KeyPress)
        return keyDown(static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}
