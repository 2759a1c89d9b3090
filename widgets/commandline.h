#pragma once

#include <functional>

#include <QFont>
#include <QObject>
#include <QString>

class QKeyEvent;
class QLineEdit;
class modChess;

// The keys every command line shares, the main window's and each board's: Up and Down walk the
// shared recall list, F5 to F9 start a command, Shift/Ctrl/Alt+F9 opens a chat window, Enter
// hands the line to its owner. The owner fills in what differs between the windows.
class CommandLine : public QObject
{
    Q_OBJECT
public:
    // Watches line's keys; line owns this object.
    CommandLine(modChess &mod, QLineEdit *line);

    // What F7 and F8 put into the line.
    std::function<QString()> kibitzText;
    std::function<QString()> whisperText;
    // Asked first when Up is pressed; true when it has used the key (the main window answers
    // the login prompts with it).
    std::function<bool()> upKey;
    // Enter: the owner's zTxtSend.
    std::function<void()> enter;

    // A button's command: the line takes the text and the focus, then Enter runs (so the text
    // stays in the line while disconnected).
    void sendText(const QString &text);
    // Enter in a connected session: the line goes out as a typed command and empties. False,
    // with the line kept, while disconnected.
    bool submit();
    // The line's colours and font from the shared settings.
    void applyStyle();
    // The console font of a family, or this machine's fixed-width font when it lacks the family.
    static QFont consoleFont(const QString &family);

    void recallOlder();
    void recallNewer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool keyDown(QKeyEvent *event);

    modChess &m_mod;
    QLineEdit *m_line;
};
