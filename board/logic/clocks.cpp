#include "board/logic/clocks.h"

#include <limits>

namespace {

// a / b rounded down, also for a before the clock's zero (b > 0).
qint64 floorDiv(qint64 a, qint64 b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

quint32 BoardClocks::bgr(Shade shade)
{
    switch (shade) {
    case Shade::White:
        return kWhiteBgr;
    case Shade::Warning:
        return kWarningBgr;
    case Shade::ButtonFace:
        break;
    }
    return kButtonFaceBgr;
}

QString BoardClocks::zTimeFix(int tm)
{
    // Widened so that the most negative clock a server line can carry still has a magnitude.
    qint64 t = tm;
    QString text;
    if (t < 0) {
        text += u'-';
        t = -t;
    }
    text += QString::number(t / 60);
    text += u':';
    const qint64 seconds = t % 60;
    if (seconds < 10)
        text += u'0';
    text += QString::number(seconds);
    return text;
}

void BoardClocks::showPosition(const Style12Rec &rec)
{
    m_labels[0].text = zTimeFix(rec.WhiteClock) + u' ';
    m_labels[1].text = zTimeFix(rec.BlackClock) + u' ';
    const int toMove = rec.SideFlag == 0 ? 0 : 1;
    m_labels[toMove].shade = Shade::White;
    m_labels[1 - toMove].shade = Shade::ButtonFace;
}

int BoardClocks::tick(qint64 second, Style12Rec &rec, int warnTime)
{
    if (m_lastSecond == second)
        return -1;
    m_lastSecond = second;
    // The server says the clock stands (before the first move, while a game is paused): the
    // labels keep its values, and the count starts at a change of second once it runs.
    if (rec.ClockRunning == 0)
        return -1;
    const int side = rec.SideFlag == 0 ? 0 : 1;
    int &clock = side == 0 ? rec.WhiteClock : rec.BlackClock;
    if (clock > std::numeric_limits<int>::min())
        --clock;
    Label &label = m_labels[side];
    label.text = zTimeFix(clock) + u' ';
    if (clock < warnTime)
        label.shade = label.shade == Shade::White ? Shade::Warning : Shade::White;
    return side;
}

qint64 BoardClocks::secondOf(qint64 ms)
{
    return floorDiv(ms, 1000);
}

void BoardClocks::start(qint64 nowMs)
{
    m_live = true;
    m_running = false;
    m_firstLook = (floorDiv(nowMs, kLookMs) + 1) * kLookMs;
}

void BoardClocks::stop()
{
    m_live = false;
    m_running = false;
    m_firstLook.reset();
}

void BoardClocks::follow(const Style12Rec &rec, qint64 nowMs)
{
    const bool runs = m_live && rec.ClockRunning != 0;
    // While the clock stood, the looks only kept the second up to date; a first look still to
    // come is made as it would have been.
    // (A look falling on the same millisecond comes after the position.)
    if (runs && !m_running && (!m_firstLook || *m_firstLook < nowMs)) {
        m_firstLook.reset();
        m_lastSecond = secondOf(nowMs - 1);
    }
    m_running = runs;
}

std::optional<qint64> BoardClocks::nextLook(const Style12Rec &rec, int warnTime) const
{
    if (!m_running)
        return std::nullopt;
    // A game's first look counts at once unless the board counted in that second already.
    if (m_firstLook && (!m_lastSecond || secondOf(*m_firstLook) != *m_lastSecond))
        return m_firstLook;
    // The least clock no longer counts down, and above the warning time its shade stays.
    const int clock = rec.SideFlag == 0 ? rec.WhiteClock : rec.BlackClock;
    if (clock == std::numeric_limits<int>::min() && !(clock < warnTime))
        return std::nullopt;
    // At the next change of second (m_lastSecond is set: by the first look, or when the clock
    // began to run).
    return (m_lastSecond.value_or(0) + 1) * 1000;
}

int BoardClocks::look(qint64 nowMs, Style12Rec &rec, int warnTime)
{
    m_firstLook.reset();
    return tick(secondOf(nowMs), rec, warnTime);
}
