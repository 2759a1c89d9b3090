#pragma once

#include <array>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

class modChess;

// The self-check window ("Self Check"), a training aid: before each move the user counts, for
// both sides, five kinds of threat, one box each, with mouse clicks. While it is open, move entry
// by mouse on every board waits until all ten boxes hold a count or "Forced Move" is ticked;
// each piece the user puts down on a board clears the counts and closes that gate again.
// One window serves every board; it keeps no placement of its own.
class frmSelfCheck : public QWidget
{
    Q_OBJECT
public:
    // Loading closes the move gate.
    explicit frmSelfCheck(modChess &mod);

    // Opens the move gate when "Forced Move" is ticked or every box holds a count; never closes it.
    void zEval();
    // Unticks "Forced Move", empties the boxes and closes the gate.
    void zReset();

    // The count a mouse button makes of a box's text: an empty box becomes "0"; otherwise the
    // left button adds one to its leading number and any other button takes one off, except
    // from 0.
    static QString countAfterClick(const QString &text, Qt::MouseButton button);

    // Controls.
    QCheckBox *chkForced;
    QGroupBox *fraAgainst; // "Against me"
    QGroupBox *fraBy; // "By me"
    std::array<QLineEdit *, 5> txtAgainst{};
    std::array<QLineEdit *, 5> txtBy{};
    std::array<QLabel *, 5> lblAgainst{};
    std::array<QLabel *, 5> lblBy{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Closing opens the gate.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildFrame(QGroupBox *frame, std::array<QLineEdit *, 5> &boxes,
                    std::array<QLabel *, 5> &labels, const QString &namePrefix);
    void chkForced_Click();

    modChess &m_mod;
};
