#include "session/consolewriter.h"

#include <utility>

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "session/framepacer.h"

ConsoleWriter::ConsoleWriter(QPlainTextEdit *view, int maxLines, int maxLineLength)
    : ConsoleWriter(view, view->document(), maxLines, maxLineLength)
{ }

ConsoleWriter::ConsoleWriter(QTextEdit *view, int maxLines, int maxLineLength)
    : ConsoleWriter(view, view->document(), maxLines, maxLineLength)
{ }

ConsoleWriter::ConsoleWriter(QAbstractScrollArea *view, QTextDocument *document, int maxLines,
                             int maxLineLength)
    : m_view(view)
    , m_document(document)
    , m_maxLines(std::max(maxLines, 1))
    , m_maxLineLength(std::max(maxLineLength, 1))
{
    m_viewTimer.setSingleShot(true);
    m_viewTimer.setInterval(screenFrameMs());
    m_viewTimer.callOnTimeout([this] { showAppended(); });
}

void ConsoleWriter::write(const QString &text, const QColor &color, bool bold)
{
    if (text.isEmpty())
        return;
    QString line = text;
    if (m_breakBeforeNext) {
        m_breakBeforeNext = false;
        if (!line.startsWith(u'\n') && !line.startsWith(u"\r\n"))
            line.prepend(u'\n');
    }
    if (!m_pending.isEmpty() && m_pending.last().color == color && m_pending.last().bold == bold)
        m_pending.last().text += line;
    else
        m_pending.append({line, color, bold});
    if (m_depth == 0)
        flush();
}

void ConsoleWriter::end()
{
    if (m_depth > 0 && --m_depth == 0)
        flush();
}

QString ConsoleWriter::displayLines(const QString &text, int &column) const
{
    QString out;
    out.reserve(text.size() + text.size() / m_maxLineLength + 1);
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype lineEnd = text.indexOf(u'\n', from);
        if (lineEnd < 0)
            lineEnd = text.size();
        // Cut what does not fit the current display line into lines of the bound.
        while (lineEnd - from > m_maxLineLength - column) {
            const qsizetype fits = m_maxLineLength - column;
            out += QStringView(text).mid(from, fits);
            out += u'\n';
            from += fits;
            column = 0;
        }
        out += QStringView(text).mid(from, lineEnd - from);
        column += int(lineEnd - from);
        from = lineEnd;
        if (from < text.size()) {
            out += u'\n';
            column = 0;
            ++from;
        }
    }
    return out;
}

void ConsoleWriter::flush()
{
    if (m_pending.isEmpty() || !m_view || !m_document) {
        m_pending.clear();
        return;
    }
    // The document drops its oldest lines itself, as many as each append adds, and frees
    // their text as it goes: trimming costs the same at every append.
    if (m_document->maximumBlockCount() != m_maxLines)
        m_document->setMaximumBlockCount(m_maxLines);
    QScrollBar *bar = m_view->verticalScrollBar();
    if (!m_viewPending) {
        m_followEnd = bar->value() == bar->maximum();
        m_valueAtWrite = bar->value();
    }
    // Placed by number inside an edit block, the cursor does not lay out the last line to find
    // its place (moving it to the end would).
    QTextCursor cursor(m_document);
    cursor.beginEditBlock();
    cursor.setPosition(m_document->characterCount() - 1);
    const int firstBlock = cursor.blockNumber();
    int column = cursor.positionInBlock();
    QStringList texts;
    int lineEnds = 0;
    for (const Run &run : std::as_const(m_pending)) {
        QString plain = run.text;
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        plain.remove(u'\r');
        texts << displayLines(plain, column);
        lineEnds += int(texts.last().count(u'\n'));
    }

    // A plain log's layout repaints the whole view for an append of more than one line. What
    // an append changes is its own lines (and the scroll that brings them into view), so the
    // layout is kept quiet while the lines go in and the view is told of them afterwards; the
    // whole view is repainted only when the oldest lines are dropped, which moves every line.
    auto *plainLayout = qobject_cast<QPlainTextDocumentLayout *>(m_document->documentLayout());
    const bool dropsLines = m_document->blockCount() + lineEnds > m_maxLines;
    const bool quiet = plainLayout && !dropsLines;
    {
        const QSignalBlocker blocker(quiet ? plainLayout : nullptr);
        for (qsizetype i = 0; i < m_pending.size(); ++i) {
            QTextCharFormat format;
            format.setForeground(m_pending.at(i).color);
            format.setFontWeight(m_pending.at(i).bold ? QFont::Bold : QFont::Normal);
            cursor.insertText(texts.at(i), format);
        }
        cursor.endEditBlock();
    }
    m_pending.clear();
    if (quiet) {
        if (m_unshownFrom < 0 || firstBlock < m_unshownFrom)
            m_unshownFrom = firstBlock;
    } else {
        // The layout has told the view of everything itself.
        m_unshownFrom = -1;
    }
    m_viewPending = true;
    if (!m_viewTimer.isActive())
        m_viewTimer.start();
}

void ConsoleWriter::showAppended()
{
    m_viewTimer.stop();
    if (!std::exchange(m_viewPending, false) || !m_view || !m_document)
        return;
    auto *plainLayout = qobject_cast<QPlainTextDocumentLayout *>(m_document->documentLayout());
    if (plainLayout && m_unshownFrom >= 0) {
        emit plainLayout->documentSizeChanged(plainLayout->documentSize());
        for (QTextBlock block = m_document->findBlockByNumber(m_unshownFrom); block.isValid();
             block = block.next())
            emit plainLayout->updateBlock(block);
    }
    m_unshownFrom = -1;
    // The view follows the end if it was there when the text came and the user has not
    // scrolled it since.
    QScrollBar *bar = m_view->verticalScrollBar();
    if (m_followEnd && bar->value() == m_valueAtWrite)
        bar->setValue(bar->maximum());
}
