/*
 * A dialog that edits the four board colours: light squares, dark squares, the last-move frame and
 * the premove frame. Edits go into a working copy, m_colors, and each change redraws a preview of
 * pieces on columns of the square colours with sample frames. OK copies the colours into modChess
 * and sets up every open board again. Cancel or closing the window drops them. The window is
 * registered with modChess while open, so a board starting up can save and close it through
 * zSaveAtBoardStart.
 */
#include "board/frmboardcolors.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include "board/frmchessboard.h"
#include "board/logic/piecelists.h"
#include "board/piecesets.h"
#include "session/modchess.h"
#include "widgets/bgrcolor.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kSquare = 40; // a preview square, pixels
constexpr int kPreviewWidth = 4 * kSquare;
constexpr int kPreviewHeight = 7 * kSquare;
// Default sets only the two square colours to these; both frame colours keep their values.
constexpr int kDefaultLight = 0xCDEAF1;
constexpr int kDefaultDark = 0x2E83BC;

// Two nested one-pixel outlines inside the 40-pixel square at (x, y).
void frame(QPainter &painter, int x, int y, int bgr)
{
    painter.setPen(colorOf(bgr));
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen a 39-wide rect covers pixels x to x+39, the whole square; the inner one
    // covers x+1 to x+38.
    painter.drawRect(x, y, kSquare - 1, kSquare - 1);
    painter.drawRect(x + 1, y + 1, kSquare - 3, kSquare - 3);
}

} // namespace

frmBoardColors::frmBoardColors(modChess &mod)
    : QWidget(nullptr)
    , cmdTest(new QPushButton(u"Default"_s, this))
    , cmdOK(new QPushButton(u"OK"_s, this))
    , cmdCancel(new QPushButton(u"Cancel"_s, this))
    , fraPieces(new QGroupBox(u"All Pieces"_s, this))
    , picSquares(new QLabel(fraPieces))
    , m_mod(mod)
{
    setObjectName(u"frmBoardColors"_s);
    // Closing deletes the window, which is why cmdColor_Click checks that it still exists after
    // the colour dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(u"Board Colors"_s);

    const std::array<QString, 4> captions = {u"White Squares"_s, u"Black Squares"_s,
                                             u"Normal Move"_s, u"Pre-Move"_s};
    constexpr int kButtonLeft = 190;
    constexpr int kButtonWidth = 97;
    constexpr int kButtonHeight = 25;
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(captions[size_t(i)], this);
        button->setObjectName(u"cmdColor%1"_s.arg(i));
        // Buttons stand at y = 14, 47, 80 and 113; button i edits m_colors[i], in the order the
        // array is filled below.
        button->setGeometry(kButtonLeft, 14 + i * 33, kButtonWidth, kButtonHeight);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdColor_Click(i); });
        cmdColor[size_t(i)] = button;
    }
    cmdTest->setObjectName(u"cmdTest"_s);
    cmdTest->setGeometry(kButtonLeft, 168, kButtonWidth, kButtonHeight);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setGeometry(kButtonLeft, 250, kButtonWidth, kButtonHeight);
    cmdOK->setDefault(true);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    cmdCancel->setGeometry(kButtonLeft, 283, kButtonWidth, kButtonHeight);
    fraPieces->setObjectName(u"fraPieces"_s);
    fraPieces->setGeometry(6, 4, kPreviewWidth + 16, kPreviewHeight + 30);
    picSquares->setObjectName(u"picSquares"_s);
    picSquares->setGeometry(8, 22, kPreviewWidth, kPreviewHeight);
    connect(cmdTest, &QPushButton::clicked, this, &frmBoardColors::cmdTest_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmBoardColors::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
    setFixedSize(295, 322);

    // A working copy: modChess keeps its colours until OK.
    m_colors = {mod.gColorWhite, mod.gColorBlack, mod.gColorMove, mod.gColorPreMove};
    // Paired with dropWindow in closeEvent.
    mod.registerWindow(this);
    zDraw();
}

void frmBoardColors::zDraw()
{
    // A new image each time; the four full-height columns below cover every pixel of it.
    m_preview = QImage(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
    QPainter painter(&m_preview);
    for (int column = 0; column < 4; ++column) {
        // Even columns take the dark colour: columns 0 and 2 dark, 1 and 3 light.
        const int bgr = m_colors[column % 2 == 0 ? kDark : kLight];
        painter.fillRect(column * kSquare, 0, kSquare, kPreviewHeight, colorOf(bgr));
    }
    // White pieces (images 1 to 6) down the first two columns, Black (7 to 12) down the others,
    // from the piece set in use in the list that fits a 40-pixel square.
    const PieceSets &sets = m_mod.pieceSets();
    const int list = piecelists::chooseList(m_mod.gChessSet, kSquare);
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 6; ++row) {
            // Column 0, row 0 takes image 1; column 3, row 5 takes image 12. The six rows fill y 0
            // to 239, leaving the seventh row free for frames.
            const QImage &piece = sets.image(list, row + 1 + (column < 2 ? 0 : 6));
            if (piece.isNull())
                continue;
            // Centres the piece: a 36-pixel image gets an inset of 2.
            const int inset = (kSquare - piece.width()) / 2;
            painter.drawImage(column * kSquare + inset, row * kSquare + inset, piece);
        }
    }
    // Ends this painter before zHL opens its own on the same image.
    painter.end();
    // Frames step up a diagonal: column 0 row 6, column 1 row 5 in the move colour, then column 2
    // row 4 and column 3 row 3 in the premove colour.
    zHL(0, 240, m_colors[kMoveFrame]);
    zHL(40, 200, m_colors[kMoveFrame]);
    zHL(80, 160, m_colors[kPremoveFrame]);
    zHL(120, 120, m_colors[kPremoveFrame]);
    picSquares->setPixmap(QPixmap::fromImage(m_preview));
}

void frmBoardColors::zHL(int sx, int sy, int c)
{
    QPainter painter(&m_preview);
    frame(painter, sx, sy, c);
}

void frmBoardColors::zSave()
{
    saveColors(m_mod, m_colors);
}

// Writes into modChess, then sets up every open board again so the boards take the new colours.
void frmBoardColors::saveColors(modChess &mod, const Colors &colors)
{
    mod.gColorWhite = colors[kLight];
    mod.gColorBlack = colors[kDark];
    mod.gColorMove = colors[kMoveFrame];
    mod.gColorPreMove = colors[kPremoveFrame];
    for (frmChessBoard *board : mod.windowsOf<frmChessBoard>())
        board->zBoardSetup(false);
}

void frmBoardColors::zSaveAtBoardStart(modChess &mod)
{
    // An open dialog's edits win; otherwise modChess's own colours are passed through, which still
    // sets up each board.
    if (frmBoardColors *open = mod.firstWindow<frmBoardColors>()) {
        open->zSave();
        open->close();
        return;
    }
    saveColors(mod, {mod.gColorWhite, mod.gColorBlack, mod.gColorMove, mod.gColorPreMove});
}

void frmBoardColors::cmdColor_Click(int index)
{
    if (index < 0 || index >= int(m_colors.size()))
        return;
    // self turns null if this window is deleted while the colour dialog is up.
    const QPointer<frmBoardColors> self(this);
    const std::optional<int> chosen = m_mod.platform().dialogs.color(m_colors[size_t(index)]);
    // No colour chosen keeps the old one and skips the redraw.
    if (!self || !chosen)
        return;
    m_colors[size_t(index)] = *chosen;
    zDraw();
}

void frmBoardColors::cmdTest_Click()
{
    m_colors[kLight] = kDefaultLight;
    m_colors[kDark] = kDefaultDark;
    zDraw();
}

// Cancel only closes, so only this path saves.
void frmBoardColors::cmdOK_Click()
{
    zSave();
    close();
}

void frmBoardColors::closeEvent(QCloseEvent *event)
{
    // The window leaves modChess's list without saving; its working colours are dropped.
    event->accept();
    m_mod.dropWindow(this);
}
