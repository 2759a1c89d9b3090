#include "session/quietscrollbar.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

// Draws a scroll bar's groove from a kept picture and the rest through the application's style.
class GrooveCacheStyle : public QProxyStyle
{
public:
    GrooveCacheStyle()
        : QProxyStyle(QApplication::style()->name())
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
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    }

private:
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
    mutable Key m_key;
    mutable QImage m_groove;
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
    QScrollBar::paintEvent(event);
}
