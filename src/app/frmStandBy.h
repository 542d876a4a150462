#pragma once

#include <QDialog>
#include <memory>
#include <vector>

class QLabel;
namespace Ui {
class Covered;
}

// The stand-by window of a locked workstation, over the covers (LockCovers): the same user unlocks
// it by proving identity, or logs out, or ends the program.
class frmStandBy : public QDialog
{
    Q_OBJECT
public:
    // How the window closed.
    enum Outcome { Unlocked = 1, LogOut = 2, ExitProgram = 3 };

    explicit frmStandBy(QWidget *parent = nullptr);

    void Form_Load();
    void cmdOK_Click();
    void cmdChangeUser_Click();
    void cmdExit_Click();

    // Neither Esc nor a close request (the window manager's close box, Alt+F4) leaves the lock.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_user;
};

// While they stand, opaque windows cover every screen whole, over the program's windows, so that
// nothing of them (a patient's name, a result's text) is readable at a locked workstation. The
// windows under them stay shown: a modal window hidden would end its own loop, and with it the
// press waiting in it. The boxes asked meanwhile stand on top of them, and the windows under them
// carry the program's title (Ui::Covered).
class LockCovers
{
public:
    LockCovers();
    ~LockCovers();
    LockCovers(const LockCovers &) = delete;
    LockCovers &operator=(const LockCovers &) = delete;

    // The cover of the screen `window` stands on, which the stand-by stands over.
    QWidget *over(const QWidget *window) const;

private:
    std::vector<std::unique_ptr<QWidget>> m_covers;
    std::unique_ptr<Ui::Covered> m_boxesOnTop;
};
