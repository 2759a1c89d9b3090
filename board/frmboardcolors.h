#pragma once

#include <array>

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

class modChess;

// The board colours dialog ("Board Colors"): the colours of the light and dark squares and of
// the last-move and premove frames, shown on a preview of sample squares. OK stores them in the
// shared settings and lays out and redraws every open board in them; Cancel stores nothing. One
// dialog serves every board; it keeps no placement of its own.
class frmBoardColors : public QWidget
{
    Q_OBJECT
public:
    // Colour indexes.
    enum
    {
        kLight,
        kDark,
        kMoveFrame,
        kPremoveFrame
    };
    using Colors = std::array<int, 4>; // blue-green-red

    // Loads with the colours of the shared settings and draws the preview.
    explicit frmBoardColors(modChess &mod);

    // The colours the dialog holds, confirmed or not.
    const Colors &colors() const { return m_colors; }

    // Redraws the preview from the four colours.
    void zDraw();
    // Stores the four colours in the shared settings, then lays out every open board again, in
    // the order the boards were created, so each draws in them.
    void zSave();

    // A board has started: every open board is laid out again in the board colours. They
    // are those of the open dialog (which then closes, unconfirmed choices included), else the
    // stored ones.
    static void zSaveAtBoardStart(modChess &mod);

    // The preview as drawn: 160 x 280 pixels, four columns of 40.
    const QImage &preview() const { return m_preview; }

    // Controls.
    std::array<QPushButton *, 4> cmdColor{}; // by colour index
    QPushButton *cmdTest; // "Default"
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QGroupBox *fraPieces; // "All Pieces"
    QLabel *picSquares;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    static void saveColors(modChess &mod, const Colors &colors);
    // Two nested one-pixel outlines of colour c around the 40-pixel preview square at sx, sy.
    void zHL(int sx, int sy, int c);
    void cmdColor_Click(int index);
    void cmdTest_Click();
    void cmdOK_Click();

    modChess &m_mod;
    Colors m_colors{};
    QImage m_preview;
};
