#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>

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
//
// The text is in the document as soon as it is written; the view hears of it (its scroll
// range, the new lines to paint, the scroll that follows the end) at most once per screen frame,
// so that text arriving a few lines at a time costs one scroll and one layout of the view per
// frame, not one per arrival.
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

    // Tells the view now of what was appended since it last heard.
    void showAppended();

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
    QTimer m_viewTimer;
    int m_unshownFrom = -1; // first block the view has not heard of, or -1
    bool m_viewPending = false;
    bool m_followEnd = false; // the view was at the end when the text came
    int m_valueAtWrite = 0; // where the view was then
    int m_depth = 0;
    int m_maxLines;
    int m_maxLineLength;
    bool m_breakBeforeNext = false;
};
