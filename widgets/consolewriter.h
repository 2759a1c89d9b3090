#pragma once

#include <memory>

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>

class ConsoleView;
class QAbstractScrollArea;
class QPlainTextEdit;
class QScrollBar;
class QTextBlock;
class QTextDocument;
class QTextEdit;

// Writes server text into a read-only text log: always at the end of the text, whatever the user
// has clicked or selected there, in colour runs that may be bold. Writes between begin() and
// end() are gathered and appended in one step. Appending costs the same however long the log is
// and however a line arrives: a line longer than maxLineLength() goes on on a new display line
// (a line laid out again at every append would cost more each time), and once the log holds
// maxLines() lines each append drops as many of the oldest as it adds, without laying them out.
//
// The text is in the document as soon as it is written; the view scrolls to follow the end at
// most once per screen frame, so that text arriving a few lines at a time costs one scroll of
// the view per frame, not one per arrival. A ConsoleView also hears of the new lines (its
// scroll range, the lines to paint) only then, and repaints only those lines.
//
// The view follows the end (shows the last line after every append, however much came at once)
// until the user scrolls away from the end, and again once the user scrolls back to it or the
// view is found at the end. Only the user's own scrolls count: the scroll bar's actions (drags,
// its arrows and page clicks, the wheel) and keys pressed in the view. The view moves itself too
// (its layout may find the text taller than it guessed, and move the scroll value off the end);
// such a move does not stop the following.
class ConsoleWriter
{
public:
    static constexpr int kDefaultMaxLines = 50000;
    static constexpr int kDefaultMaxLineLength = 1024;

    explicit ConsoleWriter(QPlainTextEdit *view, int maxLines = kDefaultMaxLines,
                           int maxLineLength = kDefaultMaxLineLength);
    explicit ConsoleWriter(QTextEdit *view, int maxLines = kDefaultMaxLines,
                           int maxLineLength = kDefaultMaxLineLength);
    ~ConsoleWriter();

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
    // Whether the view follows the end.
    bool followsEnd() const { return m_followEnd; }

private:
    class ViewWatch;
    QScrollBar *scrollBar() const;
    // The scroll bar's value or range changed: a scroll of the user's ends or resumes the
    // following; a move of the view's own is undone while following.
    void viewScrolled();
    // A key pressed in the view has been handled: if it moved the view, the user scrolled.
    void takeKeyScroll();
    void stickToEnd();
    void dropOldest(int count);
    // The height of the text above the block in the scroll bar's units: display lines in a
    // plain text view, pixels in a rich one.
    int heightAbove(const QTextBlock &block) const;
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
    QPointer<ConsoleView> m_held; // the view, when it holds the layout's reports of appends
    QList<Run> m_pending;
    QTimer m_viewTimer;
    std::unique_ptr<ViewWatch> m_watch; // ends the connections to the view with the writer
    bool m_viewPending = false;
    bool m_followEnd = true; // the user has not scrolled away from the end
    bool m_userKeys = false; // a key pressed in the view is being handled
    int m_valueBeforeKey = 0;
    bool m_moving = false; // the writer itself changes the document or the view
    bool m_stickQueued = false;
    int m_depth = 0;
    int m_maxLines;
    int m_maxLineLength;
    bool m_breakBeforeNext = false;
};
