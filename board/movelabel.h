#pragma once

#include "widgets/fitlabel.h"

// The move label above the move list: it shows the current move, shrunk to fit, and reports a
// click.
class MoveLabel : public FitLabel
{
    Q_OBJECT
public:
    explicit MoveLabel(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
