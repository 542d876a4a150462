#include "frmMain.h"

#include "MainRights.h"
#include "OutsideWait.h"
#include "ProgramEvents.h"
#include "Ui.h"
#include "UserAction.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>

frmMain::frmMain(QWidget *parent, Building building)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Radiology Information System"));
    if (building == Building::Now)
        buildControls();
    // Exit is the window's cancel button.
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this,
        UserAction::guarded(this, &frmMain::cmdExit_Click));
    qApp->installEventFilter(this);
    // A click or a key while the program waits for a mail server or a printer is dropped before it
    // reaches the filter above, and the user is at the workstation all the same.
    OutsideWait::onDroppedInput(this, [this] { noteInput(); });
    connect(&ProgramEvents::hub(), &ProgramEvents::userRightsApplied, this, [this](const QList<int> &rights) {
        disableAllRights();
        for (const int right : rights)
            grantRight(right);
    });
}

frmMain::~frmMain() = default;

void frmMain::buildControls()
{
    if (m_rights)
        return;
    buildLayout();
    buildMenus();
    m_rights = std::make_unique<MainRights>(m_named);
    wireLaunchers();
    addTimers();
}

void frmMain::disableAllRights()
{
    m_rights->disableAllRights();
}

void frmMain::grantRight(int right)
{
    m_rights->grantRight(right);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
        noteInput();
        break;
    default:
        break;
    }
    if (watched == m_lblHoliday && event->type() == QEvent::MouseButtonDblClick) {
        lblHoliday_DblClick();
        return true;
    }
    if (event->type() == QEvent::Enter) {
        const QVariant index = watched->property("cmdMainIndex");
        if (index.isValid())
            cmdMain_MouseMove(index.toInt());
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QMainWindow::event(event);
}

void frmMain::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+Shift+L covers the window at once, without stopping the polls first.
    if (event->key() == Qt::Key_L && event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
        showStandBy();
        return;
    }
    // F5 reaches the window only when its launcher, the out-patient entry, is withdrawn: the
    // key says why instead of doing nothing.
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier && !m_mnuOutPatient->isEnabled()) {
        Ui::MsgBox(QStringLiteral("Insufficient User Rights."), Ui::OKOnly, Ui::appTitle());
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (afterTheWait([this] { close(); })) {
        event->ignore();
        return;
    }
    if (!m_unloaded && (!pagesMayGo() || !closeUserWindows())) {
        event->ignore();
        return;
    }
    Form_Unload();
    event->accept();
}

QWidget *frmMain::control(const char *name) const
{
    return m_named.widgets.value(QLatin1String(name));
}

QPushButton *frmMain::button(const char *name) const
{
    return m_buttons.value(QLatin1String(name));
}

QAction *frmMain::item(const char *name) const
{
    return m_named.items.value(QLatin1String(name));
}
