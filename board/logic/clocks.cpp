#include "board/logic/clocks.h"

#include <limits>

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

int BoardClocks::tick(int secondsOfDay, Style12Rec &rec, int warnTime)
{
    if (m_lastSecond == secondsOfDay)
        return -1;
    m_lastSecond = secondsOfDay;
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
