#pragma once

#include <QStringList>

#include "tools/toolwindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The help panel: asks the server for "Help <topic>" and shows the page, which may come in
// several blocks, in a scrolling log.
class frmChessHelp : public ToolWindow
{
    Q_OBJECT
public:
    explicit frmChessHelp(modChess &mod);

    // Requests the topic in the topic box.
    void zGo();
    // Shows lines 0 to n - 1 of a collected page (each with its line end), leaving out the
    // prompt line, at the end of the log.
    void zShowHelp(const QStringList &lines, int n);
    // Colours and font from the shared settings.
    void applyStyle();
    // Takes the topic in gPendingTopic shortly, as a window just opened does.
    void startHandOver();

    QPlainTextEdit *txtHelpInfo;
    QLineEdit *txtHelp;
    QPushButton *cmdGo;
    QPushButton *cmdClear;
    QPushButton *cmdExit;
    QCheckBox *chkAuto;
    QLabel *lblRcvData;
    // One-shot hand-over of a topic typed in a command line (gPendingTopic).
    QTimer *tmrHelp;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The widest line of a help page, in columns.
    static constexpr int kPageColumns = 79;
    // The log is narrower than the window's outer width by this many twips.
    static constexpr int kLogAllowanceTwips = 120;

    // The client width at which the log shows lines of so many columns of its font whole.
    int widthForColumns(int columns) const;
    void tmrHelp_Timer();
    void cmdGo_Click();
    void showState();
    int xpOffsetTwips() const;
};
