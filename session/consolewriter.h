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
// end() are gathered and appended in one step. Appending costs the same however long the log is
// and however a line arrives: a line longer than maxLineLength() goes on on a new display line
// (a line laid out again at every append would cost more each time), and once the log holds
// maxLines() lines each append drops as many of the oldest as it adds.
class ConsoleWriter
{
public:
    static constexpr int kDefaultMaxLines = 50000;
    static constexpr int kDefaultMaxLineLength = 1024;

    explicit ConsoleWriter(QPlainTextEdit *view, int maxLines = kDefaultMaxLines,
                           int maxLineLength = kDefaultMaxLineLength);
    explicit ConsoleWriter(QTextEdit *view, int maxLines = kDefaultMaxLines,
                           int maxLineLength = kDefaultMaxLineLength);

    // Appends text ("\r\n", "\n\r" and "\n" end a line; other carriage returns are dropped).
    void write(const QString &text, const QColor &color, bool bold = false);
    // The next text written starts on a new line unless it starts with a line end itself.
    void endLineBeforeNext() { m_breakBeforeNext = true; }

    void begin() { ++m_depth; }
    void end();

    int maxLines() const { return m_maxLines; }
    int maxLineLength() const { return m_maxLineLength; }

private:
    ConsoleWriter(QAbstractScrollArea *view, QTextDocument *document, int maxLines,
                  int maxLineLength);
    void flush();
    // text with a line end added wherever a line would grow past the bound; column is the
    // length of the display line the text continues, and is left at the length of its last.
    QString displayLines(const QString &text, int &column) const;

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
    int m_maxLineLength;
    bool m_breakBeforeNext = false;
};
