#pragma once

#include <span>

#include <QList>
#include <QString>

#include "session/logic/records.h"

// The seek graph's chart, in twips of the window's client area (y grows downwards): the
// horizontal axis is the expected game length on a logarithmic scale of minutes, with zone lines
// at 3 and 15 minutes; the vertical axis is the seeker's rating, high ratings at the top.
namespace seekchart {

// Cell size and time scale from the window's outer size (zFigCz).
struct CellScale
{
    int height = 0; // the outer height used: raised to 1600 when below
    int cell = 0; // side of one chart cell, a multiple of 15
    float timeScale = 0; // columns per unit of ln(minutes)
    double statusPoints = 0; // status bar font size
};
CellScale figureCell(int outerWidth, int outerHeight);

// The frame drawn from a cell size and time scale (zSize).
struct Frame
{
    int cell = 0;
    float timeScale = 0;
    int halfCell = 0;
    int x3 = 0; // the 3-minute zone line
    int x15 = 0; // the 15-minute zone line
    int rightX = 0; // right end of the axis line
    int bottomY = 0; // the axis line
    int topY = 0; // upper end of the zone lines
    int outerWidth = 0; // the window size that fits the chart
    int outerHeight = 0;
};
Frame layoutFrame(int cell, float timeScale, bool xpStyle);

// Top of the rating label z, centred on its row; textHeight is the height of "2000".
int ratingLabelY(int z, int cell, int textHeight);

// The column and row of an ad's expected time and rating, before collisions are resolved.
struct Cell
{
    int column = 0;
    int row = 0;
};
Cell adCell(const SeekAd &ad, const Frame &frame);

// One drawn ad.
struct Marker
{
    int x = 0; // centre, twips
    int y = 0;
    bool filled = false; // a disc for a rated game, a ring otherwise
    int bgr = 0; // colour stored blue-green-red
};

constexpr int kTeal = 0x808000;
constexpr int kRed = 0xFF;
constexpr int kMagenta = 0xFF00FF;

// The colour of an ad's marker: red for a computer, teal for a human, magenta for the variant
// game types whatever the seeker.
int markerColour(const SeekAd &ad);

// Places every ad: columns and rows with the zone rules, the edge limits and the stacking of ads
// that land on the same cell (a later ad climbs above the earlier ones). An unrated seeker's -1
// becomes 0 in the ad itself, as its status text then shows.
QList<Marker> placeAds(std::span<SeekAd> ads, const Frame &frame);

// The first marker whose centre lies strictly less than half a cell from the point in both
// directions; -1 for none.
qsizetype hitTest(const QList<Marker> &markers, double x, double y, int cell);

// The status bar text of an ad under the pointer.
QString statusText(const SeekAd &ad);

// The seeker named by the player menu: the handle without a title in brackets, cut before a "("
// from the third character on.
QString menuPlayer(const QString &player);

// "Seek Graph (N Ads)".
QString caption(qsizetype ads);

// One tick of the poll timer, given its interval, whether any reply is still awaited and how
// many polls in a row were answered with no listing the graph reads. The first tick comes
// 100 ms after opening and shows the Seek button; later ticks come every 4 s unless a drawn
// listing restarts the timer at 2 s; while a reply is awaited the poll is retried 2 s later
// instead of being sent.
//
// The listing is read in freechess.org's layout. A server that answers in another one never
// ends the listing, and its text goes to the console; so once kMaxUnansweredPolls polls in a
// row have had such a reply, polling stops (stop) rather than repeat that text every few
// seconds. A poll the server has not answered at all, or whose listing came after other
// commands' replies were on their way, does not count.
struct PollStep
{
    bool showSeekButton = false;
    bool sendSought = false;
    bool stop = false;
    int nextIntervalMs = 0;
};
PollStep pollTick(int intervalMs, bool awaiting, int unanswered);
constexpr int kFirstPollMs = 100;
constexpr int kAfterListingMs = 2000;
constexpr int kPollMs = 4000;
constexpr int kMaxUnansweredPolls = 2;

} // namespace seekchart
