#include "session/consolewriter.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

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
{ }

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
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor cursor(m_document);
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    int column = cursor.positionInBlock();
    for (const Run &run : std::as_const(m_pending)) {
        QString plain = run.text;
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        plain.remove(u'\r');
        QTextCharFormat format;
        format.setForeground(run.color);
        format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        cursor.insertText(displayLines(plain, column), format);
    }
    m_pending.clear();
    cursor.endEditBlock();
    if (atEnd)
        bar->setValue(bar->maximum());
}
