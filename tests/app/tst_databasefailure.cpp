#include "RegistryWarnings.h"
#include "WindowFixture.h"

#include "AppWindows.h"
#include "CommonDialog.h"
#include "DemoResultEntry.h"
#include "UserAction.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace WindowFixture;

namespace {

// More boxes than any action asks: the window is caught in a loop of messages.
constexpr int MessageFlood = 200;

QString controlName(const QObject *control)
{
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                           : control->objectName();
}

// Clicks every enabled button, triggers every enabled menu item, presses Enter in every enabled
// box and double-clicks the first line of every list of `window`, one after the other, and lists
// each control that let an error escape.
QStringList clickEverything(QWidget *window)
{
    QStringList escaped;
    const auto attempt = [&](const QObject *control, const std::function<void()> &act) {
        try {
            act();
            QCoreApplication::processEvents();
        } catch (const std::exception &error) {
            escaped << controlName(control) + QStringLiteral(": ") + UserAction::describe(error);
        } catch (...) {
            escaped << controlName(control) + QStringLiteral(": an unknown error");
        }
    };
    // A button that opens a menu waits for a pick: the menu's items are triggered below.
    const auto opensMenu = [](QAbstractButton *b) {
        const auto *push = qobject_cast<QPushButton *>(b);
        const auto *tool = qobject_cast<QToolButton *>(b);
        return (push && push->menu())
            || (tool && (tool->menu() || tool->popupMode() == QToolButton::InstantPopup));
    };
    QList<QPointer<QAbstractButton>> buttons;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (!opensMenu(b))
            buttons << b;
    }
    QList<QPointer<QAction>> actions;
    for (QAction *a : window->findChildren<QAction *>()) {
        if (!a->objectName().isEmpty() && !a->objectName().startsWith(QLatin1String("qt_")) && !a->menu())
            actions << a;
    }
    for (const QPointer<QAbstractButton> &b : std::as_const(buttons)) {
        if (b && b->isEnabled())
            attempt(b, [&] { b->click(); });
    }
    for (const QPointer<QAction> &a : std::as_const(actions)) {
        if (a && a->isEnabled())
            attempt(a, [&] { a->trigger(); });
    }
    QList<QPointer<QLineEdit>> boxes;
    for (QLineEdit *e : window->findChildren<QLineEdit *>())
        boxes << e;
    for (const QPointer<QLineEdit> &e : std::as_const(boxes)) {
        if (e && e->isEnabled())
            attempt(e, [&] { QTest::keyClick(e, Qt::Key_Return); });
    }
    QList<QPointer<QAbstractItemView>> lists;
    for (QAbstractItemView *v : window->findChildren<QAbstractItemView *>())
        lists << v;
    for (const QPointer<QAbstractItemView> &v : std::as_const(lists)) {
        if (v && v->isEnabled() && v->model() && v->model()->rowCount() > 0)
            attempt(v, [&] { emit v->doubleClicked(v->model()->index(0, 0)); });
    }
    return escaped;
}

} // namespace

class TestDatabaseFailure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    void cleanup()
    {
        CommonDialog::setFileResponder({});
        CommonDialog::setColorResponder({});
        CommonDialog::setFontResponder({});
    }
    void everyWindowSurvivesAFailingDatabase_data();
    void everyWindowSurvivesAFailingDatabase();
};

void TestDatabaseFailure::everyWindowSurvivesAFailingDatabase_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("failsFromTheStart");
    for (const QString &name : Windows::names()) {
        QTest::newRow(qPrintable(name + QStringLiteral(" failing at load"))) << name << true;
        QTest::newRow(qPrintable(name + QStringLiteral(" failing once loaded"))) << name << false;
    }
}

// Every window the program opens by name, on a database that refuses every statement from its
// opening on or from once it has loaded: each enabled button and menu item clicked in turn shows
// its failure in a message (or nothing) and lets no error escape to end the program; every
// question is answered yes and every window it opens is closed.
void TestDatabaseFailure::everyWindowSurvivesAFailingDatabase()
{
    QFETCH(QString, window);
    QFETCH(bool, failsFromTheStart);
    TestDb db;
    QVERIFY(logIn(db, QStringLiteral("ADMIN01")));
    int boxes = 0;
    Ui::setMsgBoxResponder([&boxes](const Ui::MsgBoxCall &call) {
        if (++boxes > MessageFlood)
            return int(call.buttons() == Ui::OKOnly ? Ui::OK : Ui::Cancel);
        switch (call.buttons()) {
        case Ui::YesNo:
        case Ui::YesNoCancel:
            return int(Ui::Yes);
        case Ui::RetryCancel:
            return int(Ui::Cancel);
        case Ui::AbortRetryIgnore:
            return int(Ui::Abort);
        default:
            return int(Ui::OK);
        }
    });
    CommonDialog::setFileResponder(
        [](const CommonDialog::FileRequest &) { return std::optional<QString>(); });
    CommonDialog::setColorResponder([] { return std::optional<QColor>(); });
    CommonDialog::setFontResponder([] { return std::optional<CommonDialog::FontChoice>(); });

    Windows::Properties handOver;
    if (window == u"frmOutPatient") {
        handOver = { { QStringLiteral("IdNum"), QStringLiteral("O24-0011B") },
            { QStringLiteral("HospNum"), QStringLiteral("0000202") } };
    } else if (window == u"frmResultEntry") {
        HospitalDb::loadResultEntryRequests(db.connection());
        handOver
            = { { QStringLiteral("Requestnum"),
                    db.connection()
                        .scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests "
                                               "WHERE RevenueID = 'XR' AND Status = 'X'"))
                        .toString() },
                  { QStringLiteral("RevenueID"), QStringLiteral("XR") } };
    }
    const auto fail = [&db] { db.connection().Close(); };
    if (failsFromTheStart)
        fail();

    QStringList escaped;
    bool opened = false;
    Ui::setModalResponder([&](QDialog *d) {
        if (opened)
            return int(QDialog::Rejected); // a window the clicks opened
        opened = true;
        d->show();
        QCoreApplication::processEvents();
        if (!failsFromTheStart)
            fail();
        escaped << clickEverything(d);
        return int(QDialog::Rejected);
    });
    try {
        if (!showModalUnlessModeless(window, handOver) && !opened) {
            QPointer<QWidget> modeless = Windows::show(window, handOver);
            if (modeless) {
                opened = true;
                QCoreApplication::processEvents();
                if (!failsFromTheStart)
                    fail();
                escaped << clickEverything(modeless);
                delete modeless.data();
            }
        }
    } catch (const std::exception &error) {
        escaped << QStringLiteral("opening: ") + UserAction::describe(error);
    }
    QVERIFY2(escaped.isEmpty(), qPrintable(escaped.join(QStringLiteral("; "))));
    QVERIFY2(boxes <= MessageFlood, "the window keeps asking");
    if (!opened && !failsFromTheStart)
        QSKIP("the window needs a hand-over to load");
}

QTEST_MAIN(TestDatabaseFailure)
#include "tst_databasefailure.moc"
