#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>

class QAbstractScrollArea;
class QPlainTextEdit;
class QTextDocument;
class QTextEdit;

// Writes server text into a read-only text log: always at the end of the text, whatever the user
// has clicked or selected there, in colour runs that may be bold. Writes between begin() and
// end() are gathered and appended in one step. The log keeps about maxLines() lines; older ones
// are dropped a tenth at a time.
class ConsoleWriter
{
public:
    static constexpr int kDefaultMaxLines = 50000;

    explicit ConsoleWriter(QPlainTextEdit *view, int maxLines = kDefaultMaxLines);
    explicit ConsoleWriter(QTextEdit *view, int maxLines = kDefaultMaxLines);

    // Appends text ("\r\n", "\n\r" and "\n" end a line; other carriage returns are dropped).
    void write(const QString &text, const QColor &color, bool bold = false);

    void begin() { ++m_depth; }
    void end();

    int maxLines() const { return m_maxLines; }

private:
    ConsoleWriter(QAbstractScrollArea *view, QTextDocument *document, int maxLines);
    void flush();

    struct Run
    {
        QString text;
        QColor color;
        bool bold;
    };
    QPointer<QAbstractScrollArea> m_view;
    QPointer<QTextDocument> m_document;
    QList<Run> m_pending;
    int m_depth = 0;
    int m_maxLines;
};
