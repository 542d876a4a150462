/*
 * Measures a shown window against the available area of its screen and returns a line of text for
 * each thing that sticks out. outsideWhenOpened logs in, has the window opened, and in the
 * callback first acts as the user and then measures, so rows and pages the user brings up count
 * too. The window and its buttons are compared in screen coordinates, both built on the rectangle
 * from withTitleBar. An empty list means success, so failures to log in or to show the window are
 * returned as entries as well.
 */
#include "WholeOnScreen.h"

#include "RoadFixture.h"
#include "Ui.h"
#include "WindowGallery.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QHash>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QWidget>

namespace WholeOnScreen {

namespace {

QString described(const QString &what, const QRect &r)
{
    return QStringLiteral("%1 at %2,%3 %4 x %5")
        .arg(what)
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// Where the shown part of `w` stands on the screen: within the scrolled areas around it.
QRect shownOnScreen(const QWidget *w, const QRect &window, const QWidget *top)
{
    // Starts in top's coordinates and is cut down by each scroll area's viewport on the way up; a
    // button scrolled wholly out of view ends up empty.
    QRect r(w->mapTo(top, QPoint()), w->size());
    for (const QWidget *p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(p->parentWidget()))
            r &= QRect(p->mapTo(top, QPoint()), p->size());
    }
    // The extra height of the window rectangle is the title bar. With contents 600 high, a
    // rectangle 624 high at y 100 and a button at y 580, the button stands at 100 + 24 + 580 =
    // 704.
    const int titleBar = top->isMaximized() ? 0 : window.height() - top->height();
    return r.translated(window.topLeft() + QPoint(0, titleBar));
}

} // namespace

void actAsItsUser(QWidget *window)
{
    const QHash<QString, QString> searches { { QStringLiteral("frmReceivableSearch"),
                                                 QStringLiteral("240111") },
        { QStringLiteral("frmSearchRequest"), QString() } };
    if (const auto search = searches.constFind(window->objectName()); search != searches.cend()) {
        auto *box = window->findChild<QLineEdit *>(QStringLiteral("txtSearch"));
        box->setText(*search);
        if (auto *button = window->findChild<QAbstractButton *>(QStringLiteral("cmdSearch")))
            button->click();
        else
            QTest::keyClick(box, Qt::Key_Return);
    }
    if (window->objectName() == u"frmSetup") {
        if (auto *modality = window->findChild<QRadioButton *>(QStringLiteral("optDepartment1")))
            modality->click();
    }
    // Pending layout and paint work must be done before anything is measured, or buttons could
    // still report their old places.
    QCoreApplication::processEvents();
    window->repaint();
    QCoreApplication::processEvents();
}

QRect withTitleBar(const QWidget *window)
{
    // A maximised window is the screen's: the window manager fits its title bar within it.
    if (window->isMaximized())
        return window->screen()->availableGeometry();
    // The height comes from the style, not from the window's real frame; side borders are not
    // counted.
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return { window->pos(), window->size() + QSize(0, titleBar) };
}

QStringList outside(QWidget *window)
{
    const QRect screen = window->screen()->availableGeometry();
    const QRect placed = withTitleBar(window);
    QStringList found;
    if (!screen.contains(placed))
        found << described(QStringLiteral("window"), placed);
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        // The search for children also reaches buttons of dialogs owned by this window, which
        // stand elsewhere.
        if (b->window() != window || !b->isVisible() || !b->isEnabled())
            continue;
        const QRect at = shownOnScreen(b, placed, window);
        if (at.isEmpty())
            continue;
        if (!screen.contains(at))
            found << described(b->objectName().isEmpty() ? b->text() : b->objectName(), at);
    }
    return found;
}

void addRows(const QString &scale)
{
    QTest::addColumn<QString>("window");
    // The scale only labels the row; nothing here applies it.
    for (const QString &name : Windows::names())
        QTest::newRow(qPrintable(name + QStringLiteral(" at ") + scale)) << name;
}

QStringList outsideWhenOpened(const QString &window, QWidget *owner)
{
    TestDb db;
    if (!RoadFixture::logInOnDemoDay(db))
        return { QStringLiteral("the demo day's log-in failed") };
    QStringList found;
    const bool shown = WindowGallery::open(
        window, WindowGallery::demoHandOver(window, db.connection()), owner, [&](QWidget *d) {
            actAsItsUser(d);
            found << outside(d);
        });
    // Empty responders replace those in place, so none answers for a later window.
    Ui::setModalResponder({});
    Ui::setMsgBoxResponder({});
    if (!shown)
        found << QStringLiteral("the window did not show");
    return found;
}

} // namespace WholeOnScreen
