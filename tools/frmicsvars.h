#pragma once

#include <array>

#include "tools/logic/icsvars.h"
#include "tools/toolwindow.h"

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The server variables editor: asks for "Vars", shows 7 numbers, 26 switches and the prompt,
// marks what the user changed in red and sends only that.
class frmICSVars : public ToolWindow
{
    Q_OBJECT
public:
    explicit frmICSVars(modChess &mod);

    // The listing has ended: reads it and shows the values.
    void zParseVars();
    // Shows the server's values and clears every mark.
    void zSetDisp();
    // Sends the marked fields; false when nothing could go out (the window then stays open).
    bool zSendChanges();

    std::array<QLineEdit *, icsvars::kNumbers> txtVar{};
    std::array<QLabel *, icsvars::kNumbers> lblVar{};
    std::array<QCheckBox *, icsvars::kSwitches> chkVar{};
    QLineEdit *txtPrompt;
    QLabel *lblPrompt;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdCurrent;

    // A field is marked when its label or check box is drawn in this colour.
    static constexpr int kMarked = 255;
    bool isMarked(const QWidget *field) const;

private:
    std::array<QGridLayout *, 3> buildFrames(QHBoxLayout *columns);
    void addFields(const std::array<QGridLayout *, 3> &frames);
    QVBoxLayout *buildButtonColumn();
    void requestVars();
    void txtVar_Change(int index);
    void chkVar_Click(int index);
    void txtPrompt_Change();
    void cmdOK_Click();
    void setMark(QWidget *field, bool marked);

    // What zSetDisp last put in the fields; until it has, the number boxes are empty and the
    // switches and prompt are as m_shown's defaults.
    icsvars::Values m_shown;
    bool m_filled = false;
};
