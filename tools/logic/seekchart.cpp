/*
 * Works out the seek graph's geometry in twips. figureCell gives the cell size and time scale from
 * the window size; layoutFrame gives the zone lines, axis and fitting window size from those;
 * adCell and placeAds turn ads into markers at cell corners in that frame. hitTest finds the
 * marker under the pointer, the text functions build status, menu and caption strings, and
 * pollTick decides each poll timer tick.
 */
#include "tools/logic/seekchart.h"

#include <algorithm>
#include <cmath>

#include "session/logic/textnum.h"

using namespace Qt::StringLiterals;
using textnum::roundHalfEven;

namespace seekchart {

namespace {

constexpr int kMinHeight = 1600;
constexpr int kChartTop = 780; // caption, Seek button and status bar around the chart
constexpr int kRightMargin = 150;
constexpr int kLastRow = 25;
constexpr int kRatingFloor = 600;
constexpr int kRatingSpan = 2200;
constexpr int kRatingPerRow = 94;
constexpr int kXpExtra = 105; // the taller caption of the XP visual style, not a border allowance

} // namespace

CellScale figureCell(int outerWidth, int outerHeight)
{
    CellScale s;
    s.height = std::max(outerHeight, kMinHeight);
    // For example an outer height of 1600 gives (1600 - 780) / 25.5 / 15 ≈ 2.14, which rounds to
    // 2, so the cell is 30.
    s.cell = 15 * roundHalfEven((s.height - kChartTop) / 25.5 / 15);
    // The columns left after the margin, less 3 offset columns, are spread over ln 60, so 60
    // minutes reaches the right end. For example width 6000 with cell 30 gives (195 - 3) / 4.094 ≈
    // 46.9.
    s.timeScale = float((double(outerWidth - kRightMargin) / s.cell - 3) / std::log(60.0));
    // The font grows with the width and reaches 10 points from 6450 twips on.
    s.statusPoints = outerWidth >= 6450 ? 10.0 : outerWidth / 645.0;
    return s;
}

Frame layoutFrame(int cell, float timeScale, bool xpStyle)
{
    Frame f;
    f.cell = cell;
    f.timeScale = timeScale;
    const double ts = timeScale;
    f.halfCell = roundHalfEven(cell / 2.0);
    // The same "+3 columns" offset as adCell's, so the zone lines fall half a cell left of the 3-
    // and 15-minute columns.
    const int c3 = roundHalfEven(ts * std::log(3.0) + 3);
    const int c15 = roundHalfEven(ts * std::log(15.0) + 3);
    f.x3 = roundHalfEven(c3 * double(cell) - cell / 2.0);
    f.x15 = roundHalfEven(c15 * double(cell) - cell / 2.0);
    f.rightX = roundHalfEven((ts * std::log(60.0) + 3) * cell);
    f.bottomY = roundHalfEven(kLastRow * double(cell) + cell / 2.0);
    // The row of the top rating: 25 - 2200 / 94 ≈ 1.6 rows.
    f.topY = roundHalfEven((kLastRow - double(kRatingSpan) / kRatingPerRow) * cell);
    f.outerWidth = f.rightX + kRightMargin;
    f.outerHeight = f.bottomY + kChartTop + (xpStyle ? kXpExtra : 0);
    return f;
}

int ratingLabelY(int z, int cell, int textHeight)
{
    // The same row formula as adCell's, unrounded; z = 600 lands on row 25, the bottom row.
    return roundHalfEven((kLastRow + double(kRatingFloor - z) / kRatingPerRow) * cell
                         - textHeight / 2.0);
}

Cell adCell(const SeekAd &ad, const Frame &f)
{
    // Expected minutes: the base plus two thirds of the increment. For example "2 12" gives 10.
    const double t = ad.BaseMinutes + 2.0 * ad.IncSeconds / 3.0;
    // Ratings outside 600 to 2800 sit on the edge rows.
    const int r = std::clamp(ad.Rating - kRatingFloor, 0, kRatingSpan);
    Cell c;
    c.column = roundHalfEven(double(f.timeScale) * std::log(t) + 3);
    c.row = roundHalfEven(kLastRow - double(r) / kRatingPerRow);

    // One column at most towards the zone the time belongs to.
    const qint64 x = qint64(c.column) * f.cell;
    if (t >= 15) {
        if (x < f.x15)
            ++c.column;
    } else if (t >= 3) {
        if (x > f.x15)
            --c.column;
        else if (x < f.x3)
            ++c.column;
    } else if (x > f.x3) {
        --c.column;
    }

    // A column past the axis end is pulled back to the last one; a negative column becomes 1.
    if (qint64(c.column) * f.cell > f.rightX)
        c.column = roundHalfEven(double(f.rightX) / f.cell - 1);
    else if (c.column < 0)
        c.column = 1;
    return c;
}

int markerColour(const SeekAd &ad)
{
    // Only the first four characters count, compared without case, so "Wild/5" and "crazyhouse"
    // both match.
    if (ad.GameType.size() > 3) {
        const QString head = ad.GameType.first(4).toLower();
        for (const char16_t *variant : {u"wild", u"bugh", u"craz", u"fisc", u"suic", u"styl"}) {
            if (head == variant)
                return kMagenta;
        }
    }
    return ad.Computer ? kRed : kTeal;
}

QList<Marker> placeAds(std::span<SeekAd> ads, const Frame &f)
{
    QList<Cell> cells;
    cells.reserve(qsizetype(ads.size()));
    for (SeekAd &ad : ads) {
        // Written into the caller's ad, so statusText later shows 0.
        if (ad.Rating == -1)
            ad.Rating = 0;
        Cell c = adCell(ad, f);
        // An ad on an earlier ad's cell moves up a row; it is compared with each earlier ad in
        // turn at its row of that moment, so it can climb past several.
        for (const Cell &earlier : cells) {
            // For example three ads on one cell: the second moves up one row; the third moves up
            // one row past the first, then meets the second there and moves up again.
            if (earlier.row == c.row && earlier.column == c.column)
                --c.row;
        }
        cells << c;
    }
    QList<Marker> markers;
    markers.reserve(cells.size());
    for (size_t i = 0; i < ads.size(); ++i) {
        const Cell &c = cells[qsizetype(i)];
        // Filled only for the exact text "rated".
        markers << Marker{c.column * f.cell, c.row * f.cell, ads[i].Rated == u"rated",
                          markerColour(ads[i])};
    }
    return markers;
}

qsizetype hitTest(const QList<Marker> &markers, double x, double y, int cell)
{
    // The test is strict, and when markers overlap the earliest one in the list wins.
    const float half = float(cell) / 2;
    for (qsizetype i = 0; i < markers.size(); ++i) {
        if (std::abs(float(x) - float(markers[i].x)) < half
            && std::abs(float(y) - float(markers[i].y)) < half)
            return i;
    }
    return -1;
}

QString statusText(const SeekAd &ad)
{
    return ad.Player + u" ("_s + QString::number(ad.Rating) + u") seeks "_s + ad.GameType + u' '
           + QString::number(ad.BaseMinutes) + u' ' + QString::number(ad.IncSeconds) + u' '
           + ad.Rated + u' ' + ad.Extra;
}

QString menuPlayer(const QString &player)
{
    const qsizetype bracket = player.indexOf(u'(');
    // A bracket at index 0 or 1 keeps the whole text: "Bob(GM)" gives "Bob", "(x" stays "(x".
    return bracket >= 2 ? player.first(bracket) : player;
}

QString caption(qsizetype ads)
{
    return u"Seek Graph ("_s + QString::number(ads) + u" Ads)"_s;
}

PollStep pollTick(int intervalMs, bool awaiting, int unanswered)
{
    PollStep step;
    // True only while the interval is below 2 s, which with kFirstPollMs happens only on the first
    // tick.
    step.showSeekButton = intervalMs < kAfterListingMs;
    // Raises a 100 ms or 2 s interval to 4 s for the next tick.
    step.nextIntervalMs = std::max(intervalMs, kPollMs);
    // An awaited reply wins over stopping: the tick is retried without counting.
    if (awaiting)
        step.nextIntervalMs = kAfterListingMs;
    else if (unanswered >= kMaxUnansweredPolls)
        step.stop = true;
    else
        step.sendSought = true;
    return step;
}

} // namespace seekchart
