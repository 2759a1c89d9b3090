#pragma once

#include <functional>

#include <QPlainTextEdit>

// A read-only plain text log that an append repaints only where it changed.
//
// Qt's plain text layout tells its view of each change to the document: its size
// (documentSizeChanged, which sets the scroll range), and either the one block that changed
// (updateBlock) or, for a change of more than a line, the whole view (update). A console
// appends several lines per arrival, so each append would repaint all of the view. This view
// lets the text go in with the layout's signals blocked and afterwards, at most once per frame,
// emits on the layout what the view would have heard for the new lines alone: the new size and
// each new block. That relies on QPlainTextEdit listening to those three signals of
// QPlainTextDocumentLayout and on the layout keeping nothing else of the change to tell later
// (as in Qt 6.4), and not on anything private.
//
// With QUORV_PLAIN_QT set, or over a document with another layout, nothing is held: the layout
// reports every change as it happens.
class ConsoleView : public QPlainTextEdit
{
public:
    explicit ConsoleView(QWidget *parent = nullptr);

    // Whether appends are held back from the view until showHeld().
    bool holdsAppends() const;
    // Runs insert, which appends to the document from block firstBlock on, with the layout's
    // reports held back.
    void insertHeld(int firstBlock, const std::function<void()> &insert);
    // Tells the view of what was appended since it last heard.
    void showHeld();
    // The layout has told the view of the whole document (after lines were dropped at the top,
    // which moves every line): nothing held is left to tell.
    void forgetHeld() { m_heldFrom = -1; }

private:
    const bool m_holds;
    int m_heldFrom = -1; // first block the view has not heard of, or -1
};
