#pragma once

#include <QAction>
#include <QList>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>

#include "session/logic/records.h"
#include "tools/logic/seekchart.h"
#include "tools/toolwindow.h"

// The "Seek Graph" window: asks the server for the open seek ads every few seconds and shows
// them as markers on a chart of game length against rating. A left click on a marker accepts
// the ad, a right click offers commands about its seeker, typed keys go to the main window's
// command line, and "Seek" opens the match and seek dialog to post an ad of one's own.
class frmSeek : public ToolWindow
{
    Q_OBJECT
public:
    explicit frmSeek(modChess &mod);
    ~frmSeek() override;

    // Cell size and time scale from the window's size; returns the cell size.
    int zFigCz();
    // Lays out the frame, fits the window to it and draws it.
    void zSize();
    // The chart's colours from the settings again (black on white, or the console's colours),
    // and the frame drawn afresh.
    void applyStyle();
    // Places one marker per ad of the last listing (the seek state's ads), then empties the
    // shared table's count.
    void zGraph();
    // Closes the window on the program's own account: the menu item stays ticked.
    void zUnloadByProgram();

    // One tick of the poll timer.
    void tmrSeek_Timer();

    // What was drawn last: the ads as they were then, their markers, and the layout.
    const QList<SeekAd> &drawnAds() const { return m_drawn; }
    const QList<seekchart::Marker> &markers() const { return m_markers; }
    const seekchart::Frame &chartFrame() const { return m_frame; }
    // The client-area point (pixels) of a twips position on the chart.
    static QPoint pixelPoint(int xTwips, int yTwips);

    bool timedQuit = false;

    QPushButton *cmdSeek;
    QStatusBar *stbSeek;
    QTimer *tmrSeek;
    QMenu *mnuCmd;
    QAction *mnuFinger;
    QAction *mnuAssess;
    QAction *mnuHistory;
    QAction *mnuBar;
    QAction *mnuMatch;
    QAction *mnuPlay;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void formLoad();
    // The server has started the session on this connection: commands no longer go to the
    // login prompts.
    bool sessionStarted() const;
    // A connection has opened: nothing asked before is awaited, and a graph that had stopped
    // asking asks again.
    void pollAfresh();
    void setOuterSize(int widthTwips, int heightTwips);
    void applyColours();
    void send(const QString &command);
    qsizetype adAt(const QPointF &pixelPos) const;
    void cmdSeek_Click();
    void mnuHistory_Click();
    void mnuMatch_Click();

    seekchart::Frame m_frame;
    int m_markerSize = 0;
    float m_timeScale = 0;
    QList<SeekAd> m_drawn;
    QList<seekchart::Marker> m_markers;
    bool m_resizePending = false;
    bool m_sizing = false;
    QSize m_fittedSize; // the client size zSize set last
    bool m_programClose = false;
    QString m_selectedPlayer;
    // Polls in a row whose own reply came with no listing this window reads; a new connection
    // and a new opening start the count again.
    int m_unanswered = 0;
    bool m_pollOut = false; // the latest poll went out and no listing has been drawn since
    bool m_seekOffSent = false; // "Set Seek 0" went out on this connection
    QString m_statusText; // the status bar off the markers
};
