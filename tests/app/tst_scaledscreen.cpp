#include "WindowFixture.h"

#include "AppWindows.h"
#include "RoadFixture.h"
#include "WholeOnScreen.h"
#include "WindowGallery.h"

#include "Clock.h"
#include "Globals.h"
#include "Vb.h"
#include "WindowFit.h"
#include "frmMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>

using namespace RoadFixture;
using namespace WindowFixture;

namespace {

// The smallest screen the program is used on (1366 x 768) at a desktop scale of 1.25: what the
// windows lay themselves out in.
const QSize ScaledScreen(1366 * 4 / 5, 768 * 4 / 5);

// The owner the windows open over, where the main window stands on the scaled screen.
bool showOwner(QWidget &owner)
{
    owner.setGeometry(0, 0, ScaledScreen.width() - 20, ScaledScreen.height() - 60);
    owner.show();
    return QTest::qWaitForWindowExposed(&owner);
}

// The buttons among `names` that the user cannot reach: hidden, outside the screen, or cut by a
// scrolled area around them.
QStringList outOfReach(QWidget *window, const QStringList &names)
{
    const QRect screen = window->screen()->availableGeometry();
    QStringList found;
    for (const QString &name : names) {
        auto *b = window->findChild<QAbstractButton *>(name);
        if (!b) {
            found << name + QStringLiteral(" missing");
            continue;
        }
        const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const QRect at(window->pos() + QPoint(0, titleBar) + b->mapTo(window, QPoint()), b->size());
        if (!b->isVisible() || !screen.contains(at) || b->visibleRegion().boundingRect() != b->rect())
            found << QStringLiteral("%1 at %2,%3 %4 x %5")
                         .arg(name)
                         .arg(at.x())
                         .arg(at.y())
                         .arg(at.width())
                         .arg(at.height());
    }
    return found;
}

// The Alt key a caption gives: the letter after a single ampersand.
QChar mnemonic(const QString &caption)
{
    for (qsizetype i = caption.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < caption.size();
         i = caption.indexOf(QLatin1Char('&'), i + 2)) {
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toUpper();
    }
    return {};
}

// Each Alt key of the window that more than one of its shown controls answers to, with them.
QStringList sharedKeys(QWidget *window)
{
    QMultiHash<QChar, QString> keys;
    const auto note = [&keys](const QString &caption, const QString &control) {
        if (const QChar key = mnemonic(caption); !key.isNull())
            keys.insert(key, control.isEmpty() ? caption : control);
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            note(b->text(), b->objectName());
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            note(l->text(), l->objectName());
        else if (auto *g = qobject_cast<QGroupBox *>(w); g && g->isCheckable())
            note(g->title(), g->objectName());
        else if (auto *bar = qobject_cast<QMenuBar *>(w)) {
            for (const QAction *a : bar->actions())
                if (a->isVisible())
                    note(a->text(), a->objectName());
        }
    }
    QStringList shared;
    for (const QChar key : keys.uniqueKeys()) {
        QStringList controls = keys.values(key);
        if (controls.size() < 2)
            continue;
        controls.sort();
        shared << QStringLiteral("Alt+%1: %2").arg(key, controls.join(QStringLiteral(", ")));
    }
    return shared;
}

// Where the band of the main window draws over its buttons, or cuts a caption: every launcher
// (those the polls show included) and the exit panel's Log Off, Lock and Exit must show their
// captions whole within the part of the band the window shows, with no divider, line or other
// button over them.
QStringList bandFaults(frmMain &main)
{
    QWidget *band = main.findChild<QWidget *>(QStringLiteral("Frame1"));
    const int shown = main.centralWidget()->width();
    QList<QWidget *> stacked;
    for (QObject *o : band->children()) {
        if (auto *w = qobject_cast<QWidget *>(o); w && w->isVisibleTo(band))
            stacked << w;
    }
    QStringList found;
    for (qsizetype i = 0; i < stacked.size(); ++i) {
        auto *b = qobject_cast<QPushButton *>(stacked.at(i));
        if (!b)
            continue;
        const QRect at = b->geometry();
        const auto where
            = [](const QRect &r) { return QStringLiteral("%1..%2").arg(r.left()).arg(r.right()); };
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        const QRect text
            = b->fontMetrics().boundingRect(contents, Qt::AlignCenter | Qt::TextShowMnemonic, b->text());
        if (!contents.contains(text))
            found << QStringLiteral("%1 cuts its caption \"%2\" (%3 x %4 in %5 x %6)")
                         .arg(b->objectName(), b->text())
                         .arg(text.width())
                         .arg(text.height())
                         .arg(contents.width())
                         .arg(contents.height());
        if (at.left() < 0 || at.right() >= shown)
            found << QStringLiteral("%1 at %2 beyond the window's %3 pixels")
                         .arg(b->objectName(), where(at))
                         .arg(shown);
        // What stands over the button: the divider wherever it is, anything stacked above it.
        for (qsizetype j = 0; j < stacked.size(); ++j) {
            QWidget *other = stacked.at(j);
            const bool divider = other->objectName() == QLatin1String("Line2");
            if (j != i && (j > i || divider) && other->geometry().intersects(at))
                found << QStringLiteral("%1 at %2 over %3 at %4")
                             .arg(other->objectName(), where(other->geometry()), b->objectName(), where(at));
        }
    }
    return found;
}

} // namespace

class TestScaledScreen : public QObject
{
    Q_OBJECT

public:
    static void initMain() { WindowGallery::useOffscreenScreen(ScaledScreen); }

private slots:
    void initTestCase() { registerProgramWindows(); }
    void cleanup()
    {
        Ui::setModalResponder({});
        Ui::setMsgBoxResponder({});
        Clock::setFixed({});
        G().gCodeSearch.reset();
    }
    void everyWindowOpensWholeOnTheScreen_data();
    void everyWindowOpensWholeOnTheScreen();
    void windowsKeepTheirButtonsOnTheScreen_data();
    void windowsKeepTheirButtonsOnTheScreen();
    void previousResultsLeaveTheResultsButtonsInReach();
    void creditMemoKeepsItsLinesInSightWithTheRemarks();
    void mainWindowFitsTheScreen();
    void mainWindowsBandShowsItsButtonsWhole_data();
    void mainWindowsBandShowsItsButtonsWhole();
    void noTwoControlsShareAnAltKey();
};

void TestScaledScreen::everyWindowOpensWholeOnTheScreen_data()
{
    WholeOnScreen::addRows(QStringLiteral("1.25"));
}

// Every window the program opens by name, opened over the main window on a typical record of the
// demo day, its lists filled and its modality picked, lies on the scaled screen with its title bar,
// and every button it shows can be reached.
void TestScaledScreen::everyWindowOpensWholeOnTheScreen()
{
    QFETCH(QString, window);
    QWidget owner;
    QVERIFY(showOwner(owner));
    const QStringList found = WholeOnScreen::outsideWhenOpened(window, &owner);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
}

void TestScaledScreen::windowsKeepTheirButtonsOnTheScreen_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("buttons");
    const QStringList charges { QStringLiteral("cmdSave"), QStringLiteral("cmdPrint"),
        QStringLiteral("cmdClose") };
    QTest::newRow("result entry") << QStringLiteral("frmResultEntry")
                                  << QStringList { QStringLiteral("cmdSave"), QStringLiteral("cmdSaveVerify"),
                                         QStringLiteral("cmdClose") };
    QTest::newRow("out-patient") << QStringLiteral("frmOutPatient") << charges;
    QTest::newRow("in-patient") << QStringLiteral("frmInPatient") << charges;
    QTest::newRow("assessment") << QStringLiteral("frmAssess") << charges;
    QTest::newRow("late charge") << QStringLiteral("frmReceivableEntry") << charges;
    QTest::newRow("monitoring list") << QStringLiteral("frmStatusPatientList")
                                     << QStringList { QStringLiteral("cmdSearchPatients"),
                                            QStringLiteral("cmdSelectPatient"), QStringLiteral("cmdCancel") };
}

// Each window, opened as the program opens it on a typical record of the demo day, lies on the
// scaled screen with its title bar, and its Save, Verify and Close are on the screen, whole.
void TestScaledScreen::windowsKeepTheirButtonsOnTheScreen()
{
    QFETCH(QString, window);
    QFETCH(QStringList, buttons);
    TestDb db;
    QVERIFY(logInOnDemoDay(db));
    QWidget owner;
    QVERIFY(showOwner(owner));

    QRect placed;
    QStringList unreachable;
    const bool shown = WindowGallery::open(
        window, WindowGallery::demoHandOver(window, db.connection()), &owner, [&](QWidget *d) {
            placed = WholeOnScreen::withTitleBar(d);
            unreachable = outOfReach(d, buttons);
        });
    QVERIFY(shown);
    QVERIFY2(owner.screen()->availableGeometry().contains(placed),
        qPrintable(QStringLiteral("at %1,%2 %3 x %4")
                       .arg(placed.x())
                       .arg(placed.y())
                       .arg(placed.width())
                       .arg(placed.height())));
    QVERIFY2(unreachable.isEmpty(), qPrintable(unreachable.join(QStringLiteral("; "))));
}

// Previous Results, opened from a result on the scaled screen, stands on the screen above the
// result's Save, Verify and Close, which stay in reach.
void TestScaledScreen::previousResultsLeaveTheResultsButtonsInReach()
{
    TestDb db;
    QVERIFY(logInOnDemoDay(db));
    Ui::setMsgBoxResponder([](const Ui::MsgBoxCall &) { return int(Ui::OK); });
    const std::unique_ptr<QWidget> result(Windows::show(QStringLiteral("frmResultEntry"),
        WindowGallery::demoHandOver(QStringLiteral("frmResultEntry"), db.connection())));
    QVERIFY(result);
    QVERIFY(QTest::qWaitForWindowExposed(result.get()));
    WindowFit::bringToFront(result.get());
    child<QAbstractButton>(*result, QStringLiteral("cmdPreviousresult"))->click();
    const std::unique_ptr<QDialog> previous(shownWindow<QDialog>(QStringLiteral("frmPrevious")));
    QVERIFY(previous);
    QVERIFY(QTest::qWaitForWindowExposed(previous.get()));
    QCoreApplication::processEvents();

    const QRect screen = previous->screen()->availableGeometry();
    const QRect covered = WholeOnScreen::withTitleBar(previous.get());
    QVERIFY2(screen.contains(covered),
        qPrintable(QStringLiteral("Previous Results at %1,%2 %3 x %4")
                       .arg(covered.x())
                       .arg(covered.y())
                       .arg(covered.width())
                       .arg(covered.height())));
    const QRect resultPlaced = WholeOnScreen::withTitleBar(result.get());
    const int titleBar = resultPlaced.height() - result->height();
    for (const char *name : { "cmdSave", "cmdSaveVerify", "cmdClose" }) {
        const auto *b = child<QAbstractButton>(*result, QLatin1String(name));
        const QRect at(
            resultPlaced.topLeft() + QPoint(0, titleBar) + b->mapTo(result.get(), QPoint()), b->size());
        QVERIFY2(screen.contains(at) && !covered.intersects(at),
            qPrintable(QStringLiteral("%1 at %2,%3 under Previous Results at %4,%5 %6 x %7")
                           .arg(QLatin1String(name))
                           .arg(at.x())
                           .arg(at.y())
                           .arg(covered.x())
                           .arg(covered.y())
                           .arg(covered.width())
                           .arg(covered.height())));
    }
}

// The credit memo, its remarks shown by Issue Credit Memo on the scaled screen, keeps five of the
// slip's lines in sight above them: its form scrolls rather than squeezing the list, and the
// window lies on the screen with its buttons.
void TestScaledScreen::creditMemoKeepsItsLinesInSightWithTheRemarks()
{
    TestDb db;
    QVERIFY(logInOnDemoDay(db));
    QWidget owner;
    QVERIFY(showOwner(owner));
    const QString name = QStringLiteral("frmCreditMemo");
    // An official receipt's slip: Issue Credit Memo shows the remarks at once.
    Windows::Properties slip = WindowGallery::demoHandOver(name, db.connection());
    slip.insert(QStringLiteral("RefNum"), QStringLiteral("OR-D0001"));
    bool remarks = false;
    int rows = 0;
    QStringList outside;
    const bool shown = WindowGallery::open(name, slip, &owner, [&](QWidget *d) {
        child<QAbstractButton>(*d, QStringLiteral("cmdSave"))->click();
        const auto *lines = child<QTableView>(*d, QStringLiteral("grdExams"));
        const auto shownRows
            = [lines] { return lines->viewport()->height() / lines->verticalHeader()->defaultSectionSize(); };
        // Once the window has taken the room its remarks ask.
        QTRY_VERIFY(shownRows() >= 5);
        remarks = child<QWidget>(*d, QStringLiteral("FmeCM"))->isVisible();
        rows = shownRows();
        outside = WholeOnScreen::outside(d);
    });
    QVERIFY(shown);
    QVERIFY(remarks);
    QVERIFY2(rows >= 5, qPrintable(QString::number(rows)));
    QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
}

// The main window, with each of its launcher panels open, lies on the scaled screen with its
// launchers and Log Off and Exit, and no two of its controls share an Alt key.
void TestScaledScreen::mainWindowFitsTheScreen()
{
    TestDb db;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("ADMIN01"));
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    for (int panel = 0; panel < 3; ++panel) {
        main.cmdMain_Click(panel);
        QCoreApplication::processEvents();
        const QRect placed = WholeOnScreen::withTitleBar(&main);
        QVERIFY2(main.screen()->availableGeometry().contains(placed),
            qPrintable(QStringLiteral("panel %1 at %2,%3 %4 x %5")
                           .arg(panel)
                           .arg(placed.x())
                           .arg(placed.y())
                           .arg(placed.width())
                           .arg(placed.height())));
        const QStringList unreachable = outOfReach(&main,
            { QStringLiteral("cmdMain0"), QStringLiteral("cmdMain1"), QStringLiteral("cmdMain2"),
                QStringLiteral("cmdMain3"), QStringLiteral("cmdLogOff"), QStringLiteral("cmdExit") });
        QVERIFY2(unreachable.isEmpty(), qPrintable(unreachable.join(QStringLiteral("; "))));
        const QStringList shared = sharedKeys(&main);
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QStringLiteral("; "))));
    }
}

void TestScaledScreen::mainWindowsBandShowsItsButtonsWhole_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("points");
    const std::pair<const char *, int> scales[] { { "1.0", 100 }, { "1.25", 125 }, { "1.5", 150 } };
    for (const auto &[name, scale] : scales)
        QTest::newRow(name) << scale << 0;
    // A desktop's larger font, given once the window is made (as the VNC screen gives it): at 1.35
    // its captions take the room after the exit panel. At 1.5 five columns of them would need
    // some 940 of the screen's 910 pixels.
    for (const auto &[name, scale] : { scales[0], scales[1], std::pair { "1.35", 135 } })
        QTest::addRow("%s at 12 pt", name) << scale << 12;
}

// The main window as wide as a 1366 x 768 screen at the desktop's scale lets it be: the launchers,
// every one the polls may show, and the exit panel beside its divider show their captions whole,
// and no divider or button stands over another.
void TestScaledScreen::mainWindowsBandShowsItsButtonsWhole()
{
    QFETCH(int, scale);
    QFETCH(int, points);
    TestDb db;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("ADMIN01"));
    const QFont was = QApplication::font();
    const auto fontBack = qScopeGuard([&was] { QApplication::setFont(was); });
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    for (const char *name :
        { "cmdPendingReq", "cmdPrepaid", "cmdScheduledRequests", "lblRequest", "cmdAppoint" })
        main.findChild<QWidget *>(QLatin1String(name))->show();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // What the window takes of the screen at that scale: its designed width where there is room.
    const QSize room(
        1366 * 100 / scale, 768 * 100 / scale - main.style()->pixelMetric(QStyle::PM_TitleBarHeight));
    main.resize(QSize(Vb::TwipsToPixels(16665), Vb::TwipsToPixels(10370)).boundedTo(room));
    QTRY_COMPARE(main.width(), qMin(Vb::TwipsToPixels(16665), room.width()));
    if (points) {
        QFont large = was;
        large.setPointSize(points);
        QApplication::setFont(large);
        QTRY_COMPARE(main.findChild<QWidget *>(QStringLiteral("cmdPrepaid"))->font().pointSize(), points);
    }
    const QStringList found = bandFaults(main);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
}

// In every window the program opens by name, as it first shows on the demo day, each Alt key
// belongs to one control: a key two controls share only moves the focus between them.
void TestScaledScreen::noTwoControlsShareAnAltKey()
{
    TestDb db;
    QVERIFY(logInOnDemoDay(db));
    QWidget owner;
    owner.setGeometry(0, 0, 400, 300);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QStringList shared;
    for (const QString &name : Windows::names()) {
        WindowGallery::open(
            name, WindowGallery::demoHandOver(name, db.connection()), &owner, [&](QWidget *d) {
                for (const QString &key : sharedKeys(d))
                    shared << name + QStringLiteral(" ") + key;
            });
        Ui::setModalResponder({});
        Ui::setMsgBoxResponder({});
    }
    QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QStringLiteral("\n"))));
}

QTEST_MAIN(TestScaledScreen)
#include "tst_scaledscreen.moc"
