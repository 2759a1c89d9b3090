#include "session/quietscrollbar.h"

#include <cstring>
#include <optional>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

// Pixels at each end of a slider's picture (the pixel around it, its outline and inner line)
// that differ from the rows between them.
constexpr int kSliderEnd = 4;

// A slider's picture at another length: its ends as drawn, and between them its middle row
// (its middle column, in a horizontal bar) repeated. The style draws a slider alike all along,
// shaded across only.
QImage stretchedSlider(const QImage &drawn, int length, Qt::Orientation orientation)
{
    const bool vertical = orientation == Qt::Vertical;
    const int drawnLength = vertical ? drawn.height() : drawn.width();
    QImage out(vertical ? QSize(drawn.width(), length) : QSize(length, drawn.height()),
               drawn.format());
    auto source = [&](int i) {
        return i < kSliderEnd             ? i
               : i >= length - kSliderEnd ? i - length + drawnLength
                                          : kSliderEnd;
    };
    for (int y = 0; y < out.height(); ++y) {
        auto *to = reinterpret_cast<quint32 *>(out.scanLine(y));
        if (vertical) {
            std::memcpy(to, drawn.constScanLine(source(y)), size_t(drawn.width()) * 4);
            continue;
        }
        const auto *from = reinterpret_cast<const quint32 *>(drawn.constScanLine(y));
        for (int x = 0; x < length; ++x)
            to[x] = from[source(x)];
    }
    return out;
}

} // namespace

// Draws a scroll bar's groove and slider from kept pictures and the rest through the
// application's style.
class GrooveCacheStyle : public QProxyStyle
{
public:
    GrooveCacheStyle()
        : QProxyStyle(QApplication::style()->name())
        // Kept slider pictures serve in other places and lengths only where the style is known
        // to draw the groove alike along the bar and the slider alike between its ends.
        , m_sliderPictures(baseStyle()->name().compare(u"fusion", Qt::CaseInsensitive) == 0)
    { }

    // The groove's picture covers the whole bar, so nothing behind it needs painting first.
    // The application style's polish clears the flag for scroll bars: it is set again after.
    void polish(QWidget *widget) override
    {
        QProxyStyle::polish(widget);
        if (qobject_cast<QScrollBar *>(widget))
            widget->setAttribute(Qt::WA_OpaquePaintEvent);
    }
    using QProxyStyle::polish;

    // The part of the bar being repainted, while it is: the parts of it that lie elsewhere are
    // left out. Without it everything is drawn.
    void setRepainting(std::optional<QRegion> region) { m_repainting = std::move(region); }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarGroove)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // The whole bar's rectangle: the groove is drawn with what lies around it.
        QStyleOptionSlider groove = *bar;
        groove.subControls = SC_ScrollBarGroove;
        groove.activeSubControls = SC_None;
        groove.sliderPosition = groove.minimum;
        groove.sliderValue = groove.minimum;
        const Key key{groove.rect.size(), groove.state, groove.orientation,
                      groove.palette.cacheKey(), painter->device()->devicePixelRatio()};
        if (!(key == m_key) || m_groove.isNull()) {
            const qreal dpr = key.pixelRatio;
            // Opaque, on the window colour behind the bar, so that it is copied, not blended.
            QImage picture((QSizeF(groove.rect.size()) * dpr).toSize(), QImage::Format_RGB32);
            picture.setDevicePixelRatio(dpr);
            picture.fill(groove.palette.color(QPalette::Window));
            QPainter p(&picture);
            groove.rect.moveTo(0, 0);
            QProxyStyle::drawComplexControl(control, &groove, &p, widget);
            p.end();
            m_groove = picture;
            m_key = key;
        }
        painter->drawImage(bar->rect.topLeft(), m_groove);
        QStyleOptionSlider rest = *bar;
        rest.subControls &= ~SC_ScrollBarGroove;
        // A slider that moved repaints around it alone: the arrows are not drawn again.
        for (const SubControl part : {SC_ScrollBarSubLine, SC_ScrollBarAddLine, SC_ScrollBarFirst,
                                      SC_ScrollBarLast, SC_ScrollBarSubPage, SC_ScrollBarAddPage})
            if (m_repainting && (rest.subControls & part)
                && !m_repainting->intersects(
                    subControlRect(control, bar, part, widget).adjusted(-2, -2, 2, 2)))
                rest.subControls &= ~part;
        if (m_sliderPictures && (bar->subControls & SC_ScrollBarSlider)) {
            drawSlider(*bar, painter, widget);
            rest.subControls &= ~SC_ScrollBarSlider;
        }
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    }

private:
    // The slider with the pixel around it that its outline reaches, drawn by the style over the
    // groove. The groove looks the same all along the bar but near its ends, so the picture
    // serves wherever a slider of its state stands, apart from the ends; a slider of another
    // length is the picture stretched.
    void drawSlider(const QStyleOptionSlider &bar, QPainter *painter, const QWidget *widget) const
    {
        const QRect slider = subControlRect(CC_ScrollBar, &bar, SC_ScrollBarSlider, widget);
        const QRect groove = subControlRect(CC_ScrollBar, &bar, SC_ScrollBarGroove, widget);
        const QRect around = slider.adjusted(-1, -1, 1, 1) & bar.rect;
        if (around.isEmpty())
            return;
        const bool vertical = bar.orientation == Qt::Vertical;
        const int fromStart =
            vertical ? around.top() - groove.top() : around.left() - groove.left();
        const int fromEnd =
            vertical ? groove.bottom() - around.bottom() : groove.right() - around.right();
        const int length = vertical ? around.height() : around.width();
        const SliderKey key{m_key,
                            vertical ? around.width() : around.height(),
                            slider.topLeft() - around.topLeft(),
                            bar.activeSubControls.testFlag(SC_ScrollBarSlider),
                            std::clamp(fromStart, -1, kEndReach),
                            std::clamp(fromEnd, -1, kEndReach),
                            vertical ? around.left() : around.top()};
        const qreal dpr = m_key.pixelRatio;
        const bool stretches = dpr == 1 && length > 2 * kSliderEnd && m_drawnLength > 2 * kSliderEnd
                               && m_drawn.depth() == 32;
        if (!(key == m_sliderKey) || m_drawn.isNull() || (length != m_drawnLength && !stretches)) {
            const QRect inGroove = around.translated(-bar.rect.topLeft());
            QImage picture = m_groove.copy(
                QRectF(QPointF(inGroove.topLeft()) * dpr, QSizeF(inGroove.size()) * dpr).toRect());
            picture.setDevicePixelRatio(dpr);
            QPainter p(&picture);
            p.translate(-around.topLeft());
            QStyleOptionSlider alone = bar;
            alone.subControls = SC_ScrollBarSlider;
            QProxyStyle::drawComplexControl(CC_ScrollBar, &alone, &p, widget);
            p.end();
            m_drawn = picture;
            m_drawnLength = length;
            m_sliderKey = key;
            m_slider = m_drawn;
            m_sliderLength = length;
        } else if (length != m_sliderLength) {
            m_slider = stretchedSlider(m_drawn, length, bar.orientation);
            m_sliderLength = length;
        }
        painter->drawImage(around.topLeft(), m_slider);
    }

    // How far from the groove's ends the groove's own edges reach into it.
    static constexpr int kEndReach = 3;

    struct Key
    {
        QSize size;
        QStyle::State state;
        Qt::Orientation orientation = Qt::Vertical;
        qint64 palette = 0;
        qreal pixelRatio = 1;
        bool operator==(const Key &o) const
        {
            return size == o.size && state == o.state && orientation == o.orientation
                   && palette == o.palette && pixelRatio == o.pixelRatio;
        }
    };
    struct SliderKey
    {
        Key groove;
        int thickness = 0; // across the bar
        QPoint inset; // the slider's place in the picture
        bool active = false; // pressed or under the mouse
        int fromStart = 0; // pixels from the groove's ends, up to kEndReach
        int fromEnd = 0;
        int across = 0; // the picture's place across the bar
        bool operator==(const SliderKey &o) const
        {
            return groove == o.groove && thickness == o.thickness && inset == o.inset
                   && active == o.active && fromStart == o.fromStart && fromEnd == o.fromEnd
                   && across == o.across;
        }
    };
    const bool m_sliderPictures;
    std::optional<QRegion> m_repainting;
    mutable Key m_key;
    mutable QImage m_groove;
    mutable SliderKey m_sliderKey;
    mutable QImage m_drawn; // as the style drew it
    mutable int m_drawnLength = 0;
    mutable QImage m_slider; // at the length last shown
    mutable int m_sliderLength = 0;
};

QuietScrollBar::QuietScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
    , m_style(std::make_unique<GrooveCacheStyle>())
{
    setStyle(m_style.get());
}

QuietScrollBar::~QuietScrollBar()
{
    // The widget lets go of the style before the style goes.
    setStyle(nullptr);
}

QuietScrollBar::Look QuietScrollBar::look() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    Look l;
    l.slider =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    l.atStart = value() <= minimum();
    l.atEnd = value() >= maximum();
    l.enabled = isEnabled() && maximum() > minimum();
    return l;
}

void QuietScrollBar::sliderChange(SliderChange change)
{
    const bool rangeOrValue =
        change == SliderRangeChange || change == SliderValueChange || change == SliderStepsChange;
    if (!rangeOrValue || !m_hasPainted) {
        QScrollBar::sliderChange(change);
        return;
    }
    if (!m_lookPending) {
        m_lookPending = true;
        QMetaObject::invokeMethod(this, &QuietScrollBar::takeLook, Qt::QueuedConnection);
    }
}

void QuietScrollBar::takeLook()
{
    m_lookPending = false;
    ++m_looks;
    const Look now = look();
    if (now == m_painted) {
        ++m_skipped;
        return;
    }
    // When only the slider moved or changed size, what changed lies where it was and where it is
    // (and the style's outline of it, a pixel or two around).
    Look moved = m_painted;
    moved.slider = now.slider;
    if (moved == now)
        update((m_painted.slider | now.slider).adjusted(-2, -2, 2, 2) & rect());
    else
        update();
}

void QuietScrollBar::paintEvent(QPaintEvent *event)
{
    m_painted = look();
    m_hasPainted = true;
    m_style->setRepainting(event->region());
    QScrollBar::paintEvent(event);
    m_style->setRepainting(std::nullopt);
}
