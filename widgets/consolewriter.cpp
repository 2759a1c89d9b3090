#include "widgets/consolewriter.h"

#include <utility>

#include <QEvent>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "widgets/consoleview.h"
#include "widgets/framepacer.h"

using namespace Qt::StringLiterals;

// The writer's link to its view: its connections end with it, and it watches the keys pressed
// in the view, whose scrolls (a page key, or the caret moved by a key bringing its line into
// view) are the user's. A plain text view scrolls for a key without a word from its scroll bar,
// so where the view stood before the key is compared with where it stands once the key has
// been handled.
class ConsoleWriter::ViewWatch : public QObject
{
public:
    explicit ViewWatch(ConsoleWriter &writer)
        : m_writer(writer)
    { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && !m_writer.m_userKeys) {
            if (QScrollBar *bar = m_writer.scrollBar()) {
                m_writer.m_userKeys = true;
                m_writer.m_valueBeforeKey = bar->value();
                QMetaObject::invokeMethod(
                    this, [this] { m_writer.takeKeyScroll(); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    ConsoleWriter &m_writer;
};

ConsoleWriter::ConsoleWriter(QPlainTextEdit *view, int maxLines, int maxLineLength)
    : ConsoleWriter(view, view->document(), maxLines, maxLineLength)
{
    m_held = dynamic_cast<ConsoleView *>(view);
}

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
    m_watch = std::make_unique<ViewWatch>(*this);
    view->installEventFilter(m_watch.get());
    QScrollBar *bar = view->verticalScrollBar();
    // An action has set the slider's place, not yet the value.
    QObject::connect(bar, &QAbstractSlider::actionTriggered, m_watch.get(),
                     [this, bar] { m_followEnd = bar->sliderPosition() >= bar->maximum(); });
    QObject::connect(bar, &QAbstractSlider::valueChanged, m_watch.get(),
                     [this] { viewScrolled(); });
    QObject::connect(bar, &QAbstractSlider::rangeChanged, m_watch.get(),
                     [this] { viewScrolled(); });
}

ConsoleWriter::~ConsoleWriter() = default;

QScrollBar *ConsoleWriter::scrollBar() const
{
    return m_view ? m_view->verticalScrollBar() : nullptr;
}

void ConsoleWriter::takeKeyScroll()
{
    QScrollBar *bar = scrollBar();
    if (!std::exchange(m_userKeys, false) || !bar || bar->value() == m_valueBeforeKey)
        return;
    // A key that brings the end into view may leave the scroll value a line short of its
    // maximum (the view places the caret's line at its bottom edge): what counts is whether
    // the view shows the end.
    QTextCursor end(m_document);
    end.setPosition(m_document->characterCount() - 1);
    QRect caret;
    if (auto *plain = qobject_cast<QPlainTextEdit *>(m_view))
        caret = plain->cursorRect(end);
    else if (auto *rich = qobject_cast<QTextEdit *>(m_view))
        caret = rich->cursorRect(end);
    m_followEnd =
        bar->value() >= bar->maximum() || m_view->viewport()->rect().contains(caret.center());
}

void ConsoleWriter::viewScrolled()
{
    QScrollBar *bar = scrollBar();
    if (m_moving || !bar)
        return;
    if (bar->isSliderDown()) {
        m_followEnd = bar->value() >= bar->maximum();
        return;
    }
    // The view moved itself off the end: back to it once the view's change is over.
    if (m_followEnd && bar->value() < bar->maximum() && !m_stickQueued) {
        m_stickQueued = true;
        QMetaObject::invokeMethod(
            m_watch.get(), [this] { stickToEnd(); }, Qt::QueuedConnection);
    }
}

void ConsoleWriter::stickToEnd()
{
    m_stickQueued = false;
    takeKeyScroll();
    QScrollBar *bar = scrollBar();
    if (!m_followEnd || !bar)
        return;
    const QScopedValueRollback moving(m_moving, true);
    bar->setValue(bar->maximum());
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
    const QScopedValueRollback moving(m_moving, true);
    takeKeyScroll();
    // A view found at the end follows it, however it got there.
    if (QScrollBar *bar = scrollBar(); bar->value() >= bar->maximum())
        m_followEnd = true;
    // Placed by number inside an edit block, the cursor does not lay out the last line to find
    // its place (moving it to the end would).
    QTextCursor cursor(m_document);
    cursor.beginEditBlock();
    cursor.setPosition(m_document->characterCount() - 1);
    const int firstBlock = cursor.blockNumber();
    int column = cursor.positionInBlock();
    QStringList texts;
    for (const Run &run : std::as_const(m_pending)) {
        QString plain = run.text;
        plain.replace(u"\r\n"_s, u"\n"_s);
        plain.remove(u'\r');
        texts << displayLines(plain, column);
    }

    // A console view holds the layout's reports of the new lines back until the view is told.
    const auto insert = [&] {
        for (qsizetype i = 0; i < m_pending.size(); ++i) {
            QTextCharFormat format;
            format.setForeground(m_pending.at(i).color);
            format.setFontWeight(m_pending.at(i).bold ? QFont::Bold : QFont::Normal);
            cursor.insertText(texts.at(i), format);
        }
        cursor.endEditBlock();
    };
    if (m_held)
        m_held->insertHeld(firstBlock, insert);
    else
        insert();
    m_pending.clear();
    // Dropping the oldest lines moves every line: the layout tells the view of everything.
    if (const int excess = m_document->blockCount() - m_maxLines; excess > 0) {
        dropOldest(excess);
        if (m_held)
            m_held->forgetHeld();
    }
    m_viewPending = true;
    if (!m_viewTimer.isActive())
        m_viewTimer.start();
}

// The document drops lines itself once told of a largest count, but moves a cursor over them
// line by line to find them, laying each one out on its way (as much work as showing it). Cut
// by position in an edit block of its own (so that its change ends where the cut ends, and the
// layout forgets only those lines), no line is laid out.
//
// The view keeps its scroll value while the text above it goes, so the text would slide up
// under a user who scrolled up to read. Unless the view follows the end, the value moves up by
// what was cut: in display lines for a plain text view (the document counts them in front of
// each line, so the count costs the same however long the log is), in pixels for a rich one
// (the oldest lines are laid out long since). A view that showed cut lines stays at the top.
void ConsoleWriter::dropOldest(int count)
{
    const QTextBlock firstKept = m_document->findBlockByNumber(count);
    QScrollBar *bar = scrollBar();
    const int keptAt = m_followEnd ? 0 : bar->value() - heightAbove(firstKept);
    QTextCursor cursor(m_document);
    cursor.beginEditBlock();
    cursor.setPosition(firstKept.position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    if (!m_followEnd)
        bar->setValue(std::max(keptAt, 0));
}

int ConsoleWriter::heightAbove(const QTextBlock &block) const
{
    QAbstractTextDocumentLayout *layout = m_document->documentLayout();
    if (qobject_cast<QPlainTextDocumentLayout *>(layout))
        return block.firstLineNumber();
    return qRound(layout->blockBoundingRect(block).top()
                  - layout->blockBoundingRect(m_document->begin()).top());
}

void ConsoleWriter::showAppended()
{
    m_viewTimer.stop();
    if (!std::exchange(m_viewPending, false) || !m_view || !m_document)
        return;
    const QScopedValueRollback moving(m_moving, true);
    takeKeyScroll();
    QScrollBar *bar = scrollBar();
    if (m_held)
        m_held->showHeld();
    if (m_followEnd)
        bar->setValue(bar->maximum());
}
