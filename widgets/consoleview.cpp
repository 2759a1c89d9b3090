/*
 * Inserts text with the plain text layout's signals blocked, notes the earliest block inserted,
 * and later emits the new document size and an update for each block from that one to the end.
 * m_heldFrom links insertHeld to showHeld, and -1 means nothing is held.
 */
#include "widgets/consoleview.h"

#include <utility>

#include <QPlainTextDocumentLayout>
#include <QSignalBlocker>
#include <QTextBlock>

#include "widgets/plainqt.h"

namespace {

QPlainTextDocumentLayout *plainLayout(const QPlainTextEdit &view)
{
    return qobject_cast<QPlainTextDocumentLayout *>(view.document()->documentLayout());
}

} // namespace

ConsoleView::ConsoleView(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_holds(!plainQt())
{ }

bool ConsoleView::holdsAppends() const
{
    return m_holds && plainLayout(*this);
}

void ConsoleView::insertHeld(int firstBlock, const std::function<void()> &insert)
{
    if (!holdsAppends()) {
        insert();
        return;
    }
    {
        const QSignalBlocker blocker(plainLayout(*this));
        insert();
    }
    // Over several inserts before a show, the lowest first block is kept: inserts from 40 and then
    // 42 leave 40.
    if (m_heldFrom < 0 || firstBlock < m_heldFrom)
        m_heldFrom = firstBlock;
}

void ConsoleView::showHeld()
{
    QPlainTextDocumentLayout *layout = plainLayout(*this);
    // Resetting to -1 before emitting means a second call emits nothing.
    const int from = std::exchange(m_heldFrom, -1);
    if (!layout || from < 0)
        return;
    emit layout->documentSizeChanged(layout->documentSize());
    for (QTextBlock block = document()->findBlockByNumber(from); block.isValid();
         block = block.next())
        emit layout->updateBlock(block);
}
