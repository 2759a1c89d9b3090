#include "session/consolewriter.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

ConsoleWriter::ConsoleWriter(QPlainTextEdit *view, int maxLines)
    : ConsoleWriter(view, view->document(), maxLines)
{ }

ConsoleWriter::ConsoleWriter(QTextEdit *view, int maxLines)
    : ConsoleWriter(view, view->document(), maxLines)
{ }

ConsoleWriter::ConsoleWriter(QAbstractScrollArea *view, QTextDocument *document, int maxLines)
    : m_view(view)
    , m_document(document)
    , m_maxLines(std::max(maxLines, 1))
{ }

void ConsoleWriter::write(const QString &text, const QColor &color, bool bold)
{
    if (text.isEmpty())
        return;
    if (!m_pending.isEmpty() && m_pending.last().color == color && m_pending.last().bold == bold)
        m_pending.last().text += text;
    else
        m_pending.append({text, color, bold});
    if (m_depth == 0)
        flush();
}

void ConsoleWriter::end()
{
    if (m_depth > 0 && --m_depth == 0)
        flush();
}

void ConsoleWriter::flush()
{
    if (m_pending.isEmpty() || !m_view || !m_document) {
        m_pending.clear();
        return;
    }
    QScrollBar *bar = m_view->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor cursor(m_document);
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    for (const Run &run : std::as_const(m_pending)) {
        QString plain = run.text;
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        plain.remove(u'\r');
        QTextCharFormat format;
        format.setForeground(run.color);
        format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        cursor.insertText(plain, format);
    }
    m_pending.clear();
    const int trim = std::max(m_maxLines / 10, 1);
    if (m_document->blockCount() > m_maxLines + trim) {
        QTextCursor head(m_document);
        head.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor,
                          m_document->blockCount() - m_maxLines);
        head.removeSelectedText();
    }
    cursor.endEditBlock();
    if (atEnd)
        bar->setValue(bar->maximum());
}
