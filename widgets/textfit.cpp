/*
 * Measures the horizontal room Qt controls give their text, and grows controls and tables until it
 * fits. textRoom asks the style for the same contents rectangles the controls paint in. shortfall
 * compares a text's advance in the control's font against that room, and widen and shiftRight
 * apply the pixels found. fitColumns and fitTable size a view's columns to their contents, then
 * widen the view and its fixed-size window by the difference, bounded by the screen.
 */
#include "widgets/textfit.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>

namespace textfit {

namespace {

// A text box draws its text this far inside its contents, on each side, and keeps a pixel for
// the cursor after it (QLineEdit's own drawing).
constexpr int kLineEditMargin = 2;
constexpr int kCursor = 1;

// Fills the fields the style reads to place a button's contents, including the default and flat
// features that can change its frame, so the rectangle matches the painted one.
QStyleOptionButton buttonOption(const QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (const auto *push = qobject_cast<const QPushButton *>(button)) {
        if (push->autoDefault() || push->isDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
    }
    return option;
}

} // namespace

int textRoom(const QWidget *control)
{
    const QStyle *style = control->style();
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        // A negative indent counts as none. A 100-pixel contents rectangle with margin 2 and
        // indent 4 leaves 100 - 4 - 4 = 92.
        const int indent = std::max(label->indent(), 0);
        return label->contentsRect().width() - 2 * label->margin() - indent;
    }
    if (const auto *box = qobject_cast<const QCheckBox *>(control)) {
        const QStyleOptionButton option = buttonOption(box);
        return style->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
    }
    if (const auto *button = qobject_cast<const QPushButton *>(control)) {
        const QStyleOptionButton option = buttonOption(button);
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    }
    if (const auto *box = qobject_cast<const QComboBox *>(control)) {
        // An editable box's text box fills the style's edit field, frameless, whatever its
        // own width before the box is first laid out.
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        option.frame = box->hasFrame();
        option.subControls = QStyle::SC_All;
        const QRect field =
            style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        const QLineEdit *edit = box->lineEdit();
        // A non-editable box draws its text across the whole field.
        if (!edit)
            return field.width();
        const QMargins margins = edit->textMargins();
        // A 120-pixel field with no text margins leaves 120 - 4 - 1 = 115.
        return field.width() - margins.left() - margins.right() - 2 * kLineEditMargin - kCursor;
    }
    if (const auto *edit = qobject_cast<const QLineEdit *>(control)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        // The frame width enters as the line width, so the contents rectangle shrinks by a frame
        // only when the edit has one.
        option.lineWidth =
            edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        const QRect contents = style->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        const QMargins margins = edit->textMargins();
        return contents.width() - margins.left() - margins.right() - 2 * kLineEditMargin - kCursor;
    }
    if (const auto *group = qobject_cast<const QGroupBox *>(control)) {
        // The style places the title's box (which may be drawn in a bolder font than the
        // control's) from the left; the title is whole while that box, with as much space
        // again on its right, lies inside the frame.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = group->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (group->isFlat())
            option.features |= QStyleOptionFrame::Flat;
        const QRect title =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        const int text = QFontMetrics(group->font()).horizontalAdvance(group->title());
        // A 200-pixel box whose title box starts at x 8, 60 wide around a 50-pixel title, leaves
        // 200 - 16 - 10 = 174.
        return group->width() - 2 * std::max(title.left(), 0) - (title.width() - text);
    }
    // Any other control: its contents rectangle.
    return control->contentsRect().width();
}

QString textOf(const QWidget *control)
{
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    // Checked after QLabel, this covers check boxes and push buttons alike.
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(control))
        return group->title();
    // A control with no caption of its own gives an empty text, which any room fits.
    return {};
}

int shortfall(const QWidget *control, const QString &text)
{
    const int width = QFontMetrics(control->font()).horizontalAdvance(text);
    int lack = width - textRoom(control);
    // A label or check box showing its own caption also asks the style for its size, which
    // allows for the text's ink beyond its advance.
    const bool asks =
        qobject_cast<const QLabel *>(control) || qobject_cast<const QCheckBox *>(control);
    // The size hint measures the current caption only, so it is consulted only for that. A label
    // 100 wide whose hint is 104 lacks at least 4.
    if (asks && text == textOf(control))
        lack = std::max(lack, control->sizeHint().width() - control->width());
    // A text that fits gives 0, never a negative surplus.
    return std::max(lack, 0);
}

void widen(QWidget *control, int grow)
{
    // Only grows: a zero or negative grow leaves the control as it is.
    if (grow > 0)
        control->resize(control->width() + grow, control->height());
}

void shiftRight(QWidget *control, int pixels)
{
    if (pixels != 0)
        control->move(control->x() + pixels, control->y());
}

int fitColumns(QAbstractItemView *view, QHeaderView *header)
{
    // Columns only grow; a section already wider than both its contents and its header keeps its
    // width.
    for (int c = 0; c < header->count(); ++c) {
        const int needed = std::max(view->sizeHintForColumn(c), header->sectionSizeHint(c));
        if (needed > header->sectionSize(c))
            header->resizeSection(c, needed);
    }
    // The header's length is the sum of its sections, the columns' total width.
    return header->length();
}

namespace {

// The height of all of view's rows.
int rowsHeight(const QAbstractItemView *view)
{
    // A table's vertical header already sums its rows. Other views add the size hints of the rows
    // directly under the root.
    if (const auto *table = qobject_cast<const QTableView *>(view))
        return table->verticalHeader()->length();
    int height = 0;
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        height += view->sizeHintForRow(row);
    return height;
}

} // namespace

int fitTable(QWidget *window, int windowWidth, QAbstractItemView *view, QHeaderView *header,
             int viewWidth)
{
    const int frame = 2 * view->frameWidth();
    // The columns plus the frame on both sides.
    int needed = fitColumns(view, header) + frame;
    const int headerHeight = header->isHidden() ? 0 : header->sizeHint().height();
    // When the header and rows outgrow the view's height, a vertical scroll bar takes width from
    // the columns, so its width is added.
    if (headerHeight + rowsHeight(view) + frame > view->height())
        needed += view->verticalScrollBar()->sizeHint().width();
    int grow = std::max(needed - viewWidth, 0);
    if (const QScreen *screen = window->screen())
        grow = std::min(grow, std::max(screen->availableGeometry().width() - windowWidth, 0));
    view->resize(viewWidth + grow, view->height());
    // The window is fixed at the widened width and its current height; the returned grow is what
    // both view and window gained.
    window->setFixedSize(windowWidth + grow, window->height());
    return grow;
}

} // namespace textfit
