#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The news of work done in the background (a page's end), one window of the program's own: it
// shows without taking the keyboard from the window the user works in, stands over the program's
// windows until the user closes it, with the mouse or with Enter or Esc once they clicked it (which
// gives it the keyboard on any desktop), and lists every piece of news at once, each whole: a long
// path breaks anywhere, never across a sideways scroll bar. It first stands where it covers least
// of the window the user works in, and then where the user puts it. A modal window does not block
// it: it stands over the topmost one as one of its own. It never stands over a locked
// workstation's covers (Ui::Covered): it comes back at the unlock.
class NewsBoard : public QWidget
{
public:
    // Adds the words (the icon of a Ui::MsgBox style) to the board, which shows them at once.
    static void tell(const QString &text, int style);
    // The log-in ends: what the board lists goes with it, unread.
    static void clear();
    // The board while it lists anything; null else.
    static NewsBoard *board();

    QStringList texts() const { return m_texts; }
    QPushButton *closeButton() const { return m_close; }
    QScrollArea *newsArea() const { return m_scroll; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NewsBoard();
    void add(const QString &text, int style);
    // Stands where it belongs now: hidden under a cover, else shown over the topmost modal window.
    void standWhereItBelongs();
    void lookAgainSoon();
    // Its first place: the corner or edge of the screen where it covers least of the window in front.
    void placeFirst();

    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_list = nullptr;
    QPushButton *m_close = nullptr;
    QStringList m_texts;
    bool m_lookingAgain = false;
    bool m_placed = false;
    bool m_closed = false;
};
