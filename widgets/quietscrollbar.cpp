#include "widgets/quietscrollbar.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include "widgets/plainqt.h"
#include "widgets/sharedwhileheld.h"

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

// The pictures last made, by what they were made for, shared by every scroll bar: bars of one
// size (the move lists of many boards) share them, and a bar whose window goes from active to
// inactive and back finds both kept. The one used longest ago makes way for a new one.
template<typename Key, int Size>
class KeptPictures
{
public:
    struct Entry
    {
        Key key;
        QImage picture;
        int length = 0; // a slider's, along the bar
        quint64 used = 0;
    };
    const Entry *find(const Key &key)
    {
        for (Entry &e : m_entries)
            if (!e.picture.isNull() && e.key == key) {
                e.used = ++m_uses;
                return &e;
            }
        return nullptr;
    }
    const Entry &keep(Entry entry)
    {
        Entry &slot =
            *std::min_element(m_entries.begin(), m_entries.end(),
                              [](const Entry &a, const Entry &b) { return a.used < b.used; });
        slot = std::move(entry);
        slot.used = ++m_uses;
        return slot;
    }

private:
    std::array<Entry, Size> m_entries;
    quint64 m_uses = 0;
};

} // namespace

// Draws a scroll bar's groove and slider from kept pictures and the rest through the
// application's style.
class GrooveCacheStyle : public QProxyStyle
{
public:
    GrooveCacheStyle()
        : QProxyStyle(QApplication::style()->name())
        , m_kept(sharedWhileHeld<Kept>())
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
        const auto *kept = grooves().find(key);
        if (!kept) {
            const qreal dpr = key.pixelRatio;
            // Opaque, on the window colour behind the bar, so that it is copied, not blended.
            QImage picture((QSizeF(groove.rect.size()) * dpr).toSize(), QImage::Format_RGB32);
            picture.setDevicePixelRatio(dpr);
            picture.fill(groove.palette.color(QPalette::Window));
            QPainter p(&picture);
            groove.rect.moveTo(0, 0);
            QProxyStyle::drawComplexControl(control, &groove, &p, widget);
            p.end();
            kept = &grooves().keep({key, picture});
        }
        painter->drawImage(bar->rect.topLeft(), kept->picture);
        QStyleOptionSlider rest = *bar;
        rest.subControls &= ~SC_ScrollBarGroove;
        // A slider that moved repaints around it alone: the arrows are not drawn again.
        for (const SubControl part : {SC_ScrollBarSubLine, SC_ScrollBarAddLine, SC_ScrollBarFirst,
                                      SC_ScrollBarLast, SC_ScrollBarSubPage, SC_ScrollBarAddPage})
            if (m_repainting && (rest.subControls & part)
                && !m_repainting->intersects(subControlRect(control, bar, part, widget)))
                rest.subControls &= ~part;
        if (m_sliderPictures && (bar->subControls & SC_ScrollBarSlider)) {
            drawSlider(*bar, *kept, painter, widget);
            rest.subControls &= ~SC_ScrollBarSlider;
        }
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    }

private:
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
    using Grooves = KeptPictures<Key, 8>;
    using Sliders = KeptPictures<SliderKey, 8>; // as the style drew them
    // The pictures, shared by the bars while any lives: they go with the last bar.
    struct Kept
    {
        Grooves grooves;
        Sliders sliders;
    };
    Grooves &grooves() const { return m_kept->grooves; }
    Sliders &sliders() const { return m_kept->sliders; }

    // The slider with the pixel around it that its outline reaches, drawn by the style over the
    // groove. The groove looks the same all along the bar but near its ends, so the picture
    // serves wherever a slider of its state stands, apart from the ends; a slider of another
    // length is the picture stretched.
    void drawSlider(const QStyleOptionSlider &bar, const Grooves::Entry &groovePicture,
                    QPainter *painter, const QWidget *widget) const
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
        const SliderKey key{groovePicture.key,
                            vertical ? around.width() : around.height(),
                            slider.topLeft() - around.topLeft(),
                            bar.activeSubControls.testFlag(SC_ScrollBarSlider),
                            std::clamp(fromStart, -1, kEndReach),
                            std::clamp(fromEnd, -1, kEndReach),
                            vertical ? around.left() : around.top()};
        const qreal dpr = key.groove.pixelRatio;
        const auto *drawn = sliders().find(key);
        const bool stretches = drawn && dpr == 1 && length > 2 * kSliderEnd
                               && drawn->length > 2 * kSliderEnd && drawn->picture.depth() == 32;
        if (!drawn || (length != drawn->length && !stretches)) {
            const QRect inGroove = around.translated(-bar.rect.topLeft());
            QImage picture = groovePicture.picture.copy(
                QRectF(QPointF(inGroove.topLeft()) * dpr, QSizeF(inGroove.size()) * dpr).toRect());
            picture.setDevicePixelRatio(dpr);
            QPainter p(&picture);
            p.translate(-around.topLeft());
            QStyleOptionSlider alone = bar;
            alone.subControls = SC_ScrollBarSlider;
            QProxyStyle::drawComplexControl(CC_ScrollBar, &alone, &p, widget);
            p.end();
            drawn = &sliders().keep({key, picture, length});
        }
        if (length == drawn->length) {
            painter->drawImage(around.topLeft(), drawn->picture);
            return;
        }
        if (!(m_stretchedKey == key) || m_stretched.isNull() || m_stretchedLength != length) {
            m_stretched = stretchedSlider(drawn->picture, length, bar.orientation);
            m_stretchedKey = key;
            m_stretchedLength = length;
        }
        painter->drawImage(around.topLeft(), m_stretched);
    }

    const std::shared_ptr<Kept> m_kept;
    const bool m_sliderPictures;
    std::optional<QRegion> m_repainting;
    mutable QImage m_stretched; // the last slider shown at another length
    mutable SliderKey m_stretchedKey;
    mutable int m_stretchedLength = 0;
};

QuietScrollBar::QuietScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
    if (plainQt())
        return;
    m_style = std::make_unique<GrooveCacheStyle>();
    setStyle(m_style.get());
}

QuietScrollBar::~QuietScrollBar()
{
    // The widget lets go of the style before the style goes.
    if (m_style)
        setStyle(nullptr);
}

QuietScrollBar::Look QuietScrollBar::look() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    Look l;
    l.slider =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    l.groove =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, this);
    l.atStart = value() <= minimum();
    l.atEnd = value() >= maximum();
    l.enabled = isEnabled() && maximum() > minimum();
    return l;
}

void QuietScrollBar::sliderChange(SliderChange change)
{
    const bool rangeOrValue =
        change == SliderRangeChange || change == SliderValueChange || change == SliderStepsChange;
    if (!rangeOrValue || !m_hasPainted || !m_style) {
        QScrollBar::sliderChange(change);
        return;
    }
    lookLater();
}

void QuietScrollBar::lookLater()
{
    if (m_lookPending)
        return;
    m_lookPending = true;
    QMetaObject::invokeMethod(this, &QuietScrollBar::takeLook, Qt::QueuedConnection);
}

QRegion QuietScrollBar::changed(const Look &from, const Look &to) const
{
    if (from == to)
        return {};
    // When only the slider moved or changed size, what changed lies where it was and where it is
    // (and the style's outline of it, a pixel or two around), inside the groove: the arrows are
    // drawn over anything of the slider that reaches them.
    Look moved = from;
    moved.slider = to.slider;
    if (moved == to)
        return (from.slider | to.slider).adjusted(-2, -2, 2, 2) & to.groove;
    return rect();
}

void QuietScrollBar::takeLook()
{
    m_lookPending = false;
    ++m_looks;
    const QRegion area = changed(m_painted, look());
    if (area.isEmpty())
        ++m_skipped;
    else
        update(area);
}

void QuietScrollBar::paintEvent(QPaintEvent *event)
{
    if (!m_style) {
        QScrollBar::paintEvent(event);
        return;
    }
    // What was painted is known only once all that changed since the last look is repainted;
    // a repaint of a part of the bar leaves the rest to be looked at after.
    const Look now = look();
    if (!m_hasPainted || changed(m_painted, now).subtracted(event->region()).isEmpty()) {
        m_painted = now;
        m_hasPainted = true;
    } else {
        lookLater();
    }
    m_style->setRepainting(event->region());
    QScrollBar::paintEvent(event);
    m_style->setRepainting(std::nullopt);
}
