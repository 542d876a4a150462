#include "TestDb.h"

#include "AppWindows.h"
#include "DemoRoads.h"
#include "RoadFixture.h"
#include "RowsModel.h"
#include "Ui.h"
#include "WindowGallery.h"
#include "Windows.h"
#include "frmMain.h"
#include "frmResultEntry.h"
#include "frmStatusPatientList.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QWindow>
#include <QtTest>

namespace {

// The window the window manager keeps the window above: its transient owner.
QWindow *ownerOf(QWidget *window)
{
    return window->windowHandle() ? window->windowHandle()->transientParent() : nullptr;
}

QList<QWidget *> shown(const QString &name)
{
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            found << w;
    return found;
}

// Two requests waiting for their results, of two patients.
QStringList requestsOfTwoPatients(TestDb &db)
{
    HospitalDb::loadDemoDay(db.connection());
    const Rows rows = db.connection().query(
        QStringLiteral("SELECT RequestNum, HospNum FROM RADIOLOGY.tbRadiologyRequests "
                       "WHERE RevenueID = 'XR' AND Status = 'X' ORDER BY RequestNum"));
    QStringList requests;
    QStringList patients;
    for (int r = 0; r < rows.count() && requests.size() < 2; ++r) {
        if (patients.contains(rows.text(r, u"HospNum")))
            continue;
        patients << rows.text(r, u"HospNum");
        requests << rows.text(r, u"RequestNum");
    }
    return requests;
}

// A result window as the monitoring list opens it: a window of its own.
frmResultEntry *openResult(const QString &request)
{
    return qobject_cast<frmResultEntry *>(Windows::show(QStringLiteral("frmResultEntry"),
        { { QStringLiteral("Requestnum"), request },
            { QStringLiteral("RevenueID"), QStringLiteral("XR") } }));
}

} // namespace

class TestWindowOwners : public QObject
{
    Q_OBJECT

public:
    // On the smallest screen the program is used on.
    static void initMain() { WindowGallery::useOffscreenScreen(); }

private slots:
    void initTestCase() { registerProgramWindows(); }
    void cleanup()
    {
        Ui::setModalResponder({});
        Ui::setMsgBoxResponder({});
    }
    void launchedWindowsStandOnTheirOwn_data();
    void launchedWindowsStandOnTheirOwn();
    void previousResultsIsOneViewerOfItsOwn();
    void theListAsksOverTheResultItIsAbout();
};

void TestWindowOwners::launchedWindowsStandOnTheirOwn_data()
{
    QTest::addColumn<QString>("launcher");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("owned");
    QTest::newRow("Results") << "cmdMain0"
                             << "frmStatusPatientList" << false;
    QTest::newRow("Charge Slip Duplicate") << "cmdDuplicate"
                                           << "frmReprint" << false;
    QTest::newRow("Ctrl+R") << "mnuRequestForm"
                            << "frmReprint" << false;
    QTest::newRow("Reports") << "cmdMain3"
                             << "frmReportBrowser" << true;
}

// The monitoring list and the duplicate window are windows of their own, which the main window can
// be brought over and which are not minimised with it; the report browser stays above the main
// window. Each ends with the main window.
void TestWindowOwners::launchedWindowsStandOnTheirOwn()
{
    QFETCH(QString, launcher);
    QFETCH(QString, window);
    QFETCH(bool, owned);
    TestDb db;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("ADMIN01"));
    auto main = std::make_unique<frmMain>();
    main->Form_Load();
    QVERIFY(!main->ended());
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));

    if (auto *button = main->findChild<QPushButton *>(launcher))
        button->click();
    else
        main->findChild<QAction *>(launcher)->trigger();
    const QList<QWidget *> opened = shown(window);
    QCOMPARE(opened.size(), 1);
    QPointer<QWidget> w = opened.first();
    QCOMPARE(w->parentWidget(), owned ? main.get() : nullptr);
    QCOMPARE(ownerOf(w), owned ? main->windowHandle() : nullptr);
    // A dialog without an owner would still be kept above the program's windows on X11.
    QVERIFY(owned || w->windowType() == Qt::Window);

    main.reset();
    QVERIFY(!w);
}

// Prev Results shows the program's one viewer, owned by no result window: pressed again it brings
// the same viewer to the front; pressed in another patient's result it shows that patient's.
// The second result window stands beside the first, not on it.
void TestWindowOwners::previousResultsIsOneViewerOfItsOwn()
{
    TestDb db;
    QVERIFY(db.logIn(QStringLiteral("RAD01")));
    db.recordMessages();
    const QStringList requests = requestsOfTwoPatients(db);
    QCOMPARE(requests.size(), 2);
    QPointer<frmResultEntry> first = openResult(requests.at(0));
    QPointer<frmResultEntry> second = openResult(requests.at(1));
    QVERIFY(first && second);
    const QPoint apart = second->pos() - first->pos();
    QVERIFY2(apart.manhattanLength() >= first->style()->pixelMetric(QStyle::PM_TitleBarHeight),
        qPrintable(QStringLiteral("%1,%2").arg(apart.x()).arg(apart.y())));

    const auto press = [](QWidget *result) {
        result->findChild<QPushButton *>(QStringLiteral("cmdPreviousresult"))->click();
        return shown(QStringLiteral("frmPrevious"));
    };
    const QList<QWidget *> viewers = press(first);
    QCOMPARE(viewers.size(), 1);
    QPointer<QWidget> viewer = viewers.first();
    QCOMPARE(viewer->parentWidget(), nullptr);
    QCOMPARE(ownerOf(viewer), nullptr);
    QCOMPARE(viewer->windowType(), Qt::Window);
    const QString firstPatient = viewer->property("HospNum").toString();
    QVERIFY(!firstPatient.isEmpty());

    first->activateWindow();
    QCOMPARE(press(first), QList<QWidget *> { viewer.data() });
    QCOMPARE(QApplication::activeWindow(), viewer.data());

    const QList<QWidget *> again = press(second);
    QCOMPARE(again.size(), 1);
    QVERIFY(again.first()->property("HospNum").toString() != firstPatient);
    QCOMPARE(ownerOf(again.first()), nullptr);

    // Closing a result leaves the viewer open.
    delete first.data();
    QCOMPARE(shown(QStringLiteral("frmPrevious")).size(), 1);
    delete second.data();
    qDeleteAll(shown(QStringLiteral("frmPrevious")));
    QCOMPARE(db.messageTexts(), QStringList());
}

// Closing the monitoring list with a result's text unsaved asks over that result, brought to the
// front; No keeps both.
void TestWindowOwners::theListAsksOverTheResultItIsAbout()
{
    TestDb db;
    db.recordMessages();
    db.answerLogIn(QStringLiteral("RAD01"));
    frmMain main;
    main.Form_Load();
    QVERIFY(!main.ended());
    main.show();
    const QString request = requestsOfTwoPatients(db).value(0);
    main.findChild<QPushButton *>(QStringLiteral("cmdMain0"))->click();
    QPointer<frmStatusPatientList> list = frmStatusPatientList::instance();
    QVERIFY(list);
    list->findChild<QCheckBox *>(QStringLiteral("chkAllDates"))->setChecked(true);
    const int row = RoadFixture::listedRow(*list, request);
    QVERIFY(row >= 0);
    RowsView::setCurrentRow(list->findChild<QTableView *>(QStringLiteral("grdRequest")), row);
    list->findChild<QPushButton *>(QStringLiteral("cmdSelectPatient"))->click();
    const QList<QWidget *> results = shown(QStringLiteral("frmResultEntry"));
    QCOMPARE(results.size(), 1);
    QPointer<frmResultEntry> entry = qobject_cast<frmResultEntry *>(results.first());
    entry->txtInterpretation()->setPlainText(QStringLiteral("No active disease in the chest."));

    list->activateWindow();
    QApplication::setActiveWindow(list);
    QWidget *askedOver = nullptr;
    db.recordMessages([&askedOver](const Ui::MsgBoxCall &) {
        askedOver = QApplication::activeWindow();
        return int(Ui::No);
    });
    list->close();
    QCOMPARE(db.messageTexts(), QStringList { Ui::unsavedEntryQuestion() });
    QCOMPARE(askedOver, entry.data());
    QVERIFY(list->isVisible() && entry->isVisible());
    delete entry.data();
    delete list.data();
}

QTEST_MAIN(TestWindowOwners)
#include "tst_windowowners.moc"
