#pragma once

#include <memory>

#include <QRect>
#include <QRegion>
#include <QScrollBar>

class GrooveCacheStyle;

// A scroll bar that repaints only when what it shows changes.
//
// Qt repaints a scroll bar at every change of its range or value. A console that grows by a
// line at a time changes its range at every line, though once it holds more than a few pages
// the slider moves by less than a pixel a line; and a scroll bar painted in the Fusion style is
// costly (its long gradient fills go through the painter's thread pool). This one remembers
// what it last painted (the slider's place and size, which of its ends it stands at, whether it
// is enabled). Changes of range or value are looked at once they are over, at the next turn of
// the event loop and before the repaint would come, so that a range that grows and a value that
// follows it count as one change; a repaint is asked for only when the look differs from what
// was painted. Hover, presses and style changes repaint it as before.
//
// When it does repaint, its groove (the long gradient of the Fusion style, which the painter
// hands to its thread pool in slices and waits for) comes from a picture kept for the groove's
// size, state and colours. In the Fusion style its slider comes from a picture kept for the
// slider's state, stretched to its length. The style draws the arrows as usual. The pictures are
// shared by all bars and go with the last of them.
//
// With QUORV_PLAIN_QT set when it is built, the bar is a plain QScrollBar.
class QuietScrollBar : public QScrollBar
{
public:
    explicit QuietScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~QuietScrollBar() override;

    // Looks taken after changes of range or value, and those that found nothing to repaint.
    int looksTaken() const { return m_looks; }
    int repaintsSkipped() const { return m_skipped; }

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Look
    {
        QRect slider;
        QRect groove;
        bool atStart = false;
        bool atEnd = false;
        bool enabled = false;
        friend bool operator==(const Look &, const Look &) = default;
    };
    Look look() const;
    // The part of the bar that differs between two looks.
    QRegion changed(const Look &from, const Look &to) const;
    // Takes a look at the next turn of the event loop, once the changes under way are over.
    void lookLater();
    void takeLook();

    std::unique_ptr<GrooveCacheStyle> m_style;
    Look m_painted;
    bool m_hasPainted = false;
    bool m_lookPending = false;
    int m_looks = 0;
    int m_skipped = 0;
};
