/*
 * Exercises stored earlier versions of a radiology result, from naming the history table to
 * showing a version in the entry window. Two tests run tables of values through plain functions of
 * ResultVersions. The rest each build their own TestDb, log in, take a waiting request and insert
 * history rows by SQL, then read them back through ResultVersions or through the child widgets of
 * frmResultEntry. Rows have to be stored before Form_Load for the versions button to be enabled.
 * Because the TestDb is declared before the windows in each test, it is also destroyed after them.
 */
#include "WindowFixture.h"

#include "DemoResultEntry.h"
#include "ResultTestData.h"
#include "ResultVersions.h"
#include "ResultsWindows.h"
#include "frmResultEntry.h"

#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

using namespace WindowFixture;

namespace {

// A version of the request's result as an edit of the verified result keeps it.
void addVersion(TestDb &db, const QString &request, int version, const QString &verifiedOn,
    const QString &text, const QString &reason = {}, const QString &category = {})
{
    // Department, verifier and doctor are fixed here, and later checks look up the names of
    // exactly RAD01 and D0001. The text is bound as given, so a back-quote in it reaches the table
    // unchanged. The request number arrives as text, and toLongLong would turn a non-numeric one
    // into 0.
    db.connection().execute(
        QStringLiteral("INSERT INTO RADIOLOGY.tbXrResultHistory (RequestNum, Version, RevenueID, VerifyDate, "
                       "VerifybyID, Interpretation, Remarks, RadCode, RadCode2, Reason, ReasonCategory) "
                       "VALUES (?, ?, 'XR', ?, 'RAD01', ?, '', 'D0001', '', ?, ?)"),
        { request.toLongLong(), version, verifiedOn, text, reason, category });
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the rows for the test of the same name, which then runs once per row.
class TestResultVersions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the registration is done before a window
    // is built.
    void initTestCase() { registerResultsWindows(); }

    // Pairs each section word with its history table. The columns must carry the same names and
    // types that the test fetches.
    void historyTableOfEachSection_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("table");
        QTest::newRow("XRAY") << "XRAY"
                              << "RADIOLOGY.tbXrResultHistory";
        QTest::newRow("ULTRA") << "ULTRA"
                               << "RADIOLOGY.tbUltraResultHistory";
        QTest::newRow("CTSCAN") << "CTSCAN"
                                << "RADIOLOGY.tbCTResultHistory";
        QTest::newRow("MRI") << "MRI"
                             << "RADIOLOGY.tbMRIResultHistory";
        QTest::newRow("MAMMO") << "MAMMO"
                               << "RADIOLOGY.tbMAMMOResultHistory";
        QTest::newRow("OBULTRA") << "OBULTRA"
                                 << "RADIOLOGY.tbOBResultHistory";
        QTest::newRow("NUCLEAR") << "NUCLEAR"
                                 << "RADIOLOGY.tbNucResultHistory";
        // An unknown word and an empty one both fall back to the same general table instead of
        // yielding an empty name.
        QTest::newRow("other word") << "DENTAL"
                                    << "RADIOLOGY.tbRadioResultHistory";
        QTest::newRow("empty") << ""
                               << "RADIOLOGY.tbRadioResultHistory";
    }
    void historyTableOfEachSection()
    {
        QFETCH(QString, section);
        QFETCH(QString, table);
        QCOMPARE(ResultVersions::historyTable(section), table);
    }

    // The expected texts follow SQL Server's date style 100. Day and hour are padded with a space
    // to two places, so 3 December gives two spaces after "Dec", and 21:07 becomes " 9:07PM" with
    // two spaces after the year.
    void serverDateStyle_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("text");
        QTest::newRow("morning, one-digit day")
            << QDateTime(QDate(2026, 12, 3), QTime(10, 5)) << "Dec  3 2026 10:05AM";
        QTest::newRow("evening") << QDateTime(QDate(2026, 1, 13), QTime(21, 7)) << "Jan 13 2026  9:07PM";
        // The 12-hour clock has no hour 0: 00:30 is written 12:30AM, and 12:00 stays 12 but turns
        // to PM.
        QTest::newRow("after midnight")
            << QDateTime(QDate(2026, 5, 20), QTime(0, 30)) << "May 20 2026 12:30AM";
        QTest::newRow("noon") << QDateTime(QDate(2026, 5, 20), QTime(12, 0)) << "May 20 2026 12:00PM";
    }
    void serverDateStyle()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, text);
        QCOMPARE(ResultVersions::serverStyle100(when), text);
    }

    // The list names each version, when and by whom it was verified; a version opens with its
    // text (apostrophes again), its radiologist and its reason; an unknown number opens nothing.
    void listedAndOpened()
    {
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("RAD01")));
        const QString request = ResultTestData::waitingRequest(db);
        // Version 1 has neither reason nor category, while version 2 has both and a back-quote in
        // its text that must come back as an apostrophe.
        addVersion(db, request, 1, QStringLiteral("2026-12-03 10:05:00"), QStringLiteral("{\\rtf1 first}"));
        addVersion(db, request, 2, QStringLiteral("2026-12-04 15:30:00"),
            QStringLiteral("{\\rtf1 The patient`s chest is clear.}"), QStringLiteral("typing error"),
            QStringLiteral("1|0|1|0"));
        // The expected name comes from the database's own function, so the test does not depend on
        // what the demo data calls RAD01.
        const QString verifier = db.connection()
                                     .callFunction(QStringLiteral("Radiology.dbo.fn_GetEmployeeName"),
                                         { QStringLiteral("RAD01") })
                                     .toString();
        // With an empty name the comparisons below could pass even if the list left the verifier
        // out.
        QVERIFY(!verifier.isEmpty());

        const Rows listed = ResultVersions::list(db.connection(), QStringLiteral("XRAY"), request);
        QCOMPARE(listed.columns(),
            QStringList(
                { QStringLiteral("Version"), QStringLiteral("Verify Date"), QStringLiteral("Verified By") }));
        QCOMPARE(listed.count(), 2);
        // Each row is flattened to "version date name" and the lines are sorted, so the order in
        // which the list returns its rows is not part of this check. Sorting as text is enough for
        // one-digit version numbers.
        QStringList versions;
        for (int i = 0; i < listed.count(); ++i)
            versions << listed.text(i, 0) + QLatin1Char(' ') + listed.text(i, 1) + QLatin1Char(' ')
                    + listed.text(i, 2);
        versions.sort();
        QCOMPARE(versions,
            QStringList({ QStringLiteral("1 Dec  3 2026 10:05AM ") + verifier,
                QStringLiteral("2 Dec  4 2026  3:30PM ") + verifier }));

        const std::optional<ResultVersions::Version> v
            = ResultVersions::open(db.connection(), QStringLiteral("XRAY"), request, QStringLiteral("2"));
        // QVERIFY leaves the test when it fails, so the optional is not dereferenced while empty.
        QVERIFY(v);
        QCOMPARE(v->interpretation, QStringLiteral("{\\rtf1 The patient's chest is clear.}"));
        QCOMPARE(v->verifyDate, QStringLiteral("Dec  4 2026  3:30PM"));
        // The row stores only the code D0001; the opened version carries the doctor's name for it.
        QCOMPARE(v->resident,
            db.connection()
                .callFunction(QStringLiteral("Radiology.dbo.fn_GetDoctorsName"), { QStringLiteral("D0001") })
                .toString());
        QCOMPARE(v->reason, QStringLiteral("typing error"));
        QCOMPARE(v->reasonCategory, QStringLiteral("1|0|1|0"));
        // 0 and 3 lie just outside the stored versions 1 and 2.
        QVERIFY(!ResultVersions::open(db.connection(), QStringLiteral("XRAY"), request, QStringLiteral("0")));
        QVERIFY(!ResultVersions::open(db.connection(), QStringLiteral("XRAY"), request, QStringLiteral("3")));
        // Another section's table knows nothing of it.
        QCOMPARE(ResultVersions::list(db.connection(), QStringLiteral("CTSCAN"), request).count(), 0);
    }

    // The versions part of the window: closed, list shown, version open (read-only, entry
    // locked), version closed, and back to closed.
    void versionsPanelStates()
    {
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("RAD01")));
        const QString request = ResultTestData::waitingRequest(db);
        {
            // Without versions there is nothing to show.
            frmResultEntry first;
            // Request and department are set before Form_Load, which needs them to look for
            // versions. This window lives in its own block, so it is gone before the first version
            // is stored.
            first.Requestnum = request;
            first.RevenueID = QStringLiteral("XR");
            QVERIFY(first.Form_Load());
            QVERIFY(!child<QPushButton>(first, QStringLiteral("cmdView"))->isEnabled());
        }
        // The category holds one flag per check box, in order: "1|0|1|0" ticks boxes 0 and 2 and
        // leaves box 1 clear, as checked further down.
        addVersion(db, request, 1, QStringLiteral("2026-12-04 15:30:00"),
            QStringLiteral("{\\rtf1 It`s clear.}"), QStringLiteral("typing error"),
            QStringLiteral("1|0|1|0"));
        frmResultEntry w;
        w.Requestnum = request;
        w.RevenueID = QStringLiteral("XR");
        QVERIFY(w.Form_Load());
        auto *view = child<QPushButton>(w, QStringLiteral("cmdView"));
        auto *list = child<QFrame>(w, QStringLiteral("pctPrevious"));
        auto *version = child<QFrame>(w, QStringLiteral("pctResultVersion"));
        auto *reason = child<QFrame>(w, QStringLiteral("pctReasonEdit"));
        auto *entry = child<QFrame>(w, QStringLiteral("pctEntry"));
        auto *remark = child<QLineEdit>(w, QStringLiteral("txtReasonEdit"));
        QCOMPARE(view->text(), QStringLiteral("Show Versions"));
        QVERIFY(view->isEnabled());
        // This window is not shown in the test, so isVisible would be false for every child.
        // isHidden tells whether the frame itself is hidden.
        QVERIFY(list->isHidden());

        view->click();
        QVERIFY(!list->isHidden());
        QCOMPARE(view->text(), QStringLiteral("Hide Versions"));

        auto *grid = child<QTableView>(w, QStringLiteral("grdVersions"));
        // The row is made current first, as a real double-click would do. The signal is then
        // raised by name, which needs neither a mouse event nor a shown window.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QMetaObject::invokeMethod(grid, "doubleClicked", Q_ARG(QModelIndex, grid->model()->index(0, 0)));
        QCOMPARE(db.messageTexts(), QStringList());
        QVERIFY(!version->isHidden());
        // The stored text is RTF, so the comparison uses the plain text the editor makes of it.
        // The back-quote has become an apostrophe.
        QCOMPARE(child<QTextEdit>(w, QStringLiteral("txtPrevResult"))->toPlainText().trimmed(),
            QStringLiteral("It's clear."));
        QCOMPARE(w.VersionNumber, QStringLiteral("1"));
        // The reason frame is visible but disabled, so the stored reason can be read and not
        // changed.
        QVERIFY(!reason->isHidden());
        QVERIFY(!reason->isEnabled());
        QCOMPARE(remark->text(), QStringLiteral("typing error"));
        QVERIFY(child<QCheckBox>(w, QStringLiteral("chkClassification0"))->isChecked());
        QVERIFY(!child<QCheckBox>(w, QStringLiteral("chkClassification1"))->isChecked());
        QVERIFY(child<QCheckBox>(w, QStringLiteral("chkClassification2"))->isChecked());
        QVERIFY(child<QWidget>(w, QStringLiteral("Image12"))->isHidden());
        QVERIFY(!entry->isEnabled());

        // Closing the version hides its two frames and enables the reason frame again for normal
        // use. The entry frame stays locked, since it is released only when the list is closed
        // below.
        child<QPushButton>(w, QStringLiteral("cmdCloseVersion"))->click();
        QVERIFY(version->isHidden());
        QVERIFY(reason->isHidden());
        QVERIFY(reason->isEnabled());
        // The version's reason does not stay behind for the next edit.
        QCOMPARE(remark->text(), QString());
        QVERIFY(!child<QCheckBox>(w, QStringLiteral("chkClassification0"))->isChecked());
        QCOMPARE(view->text(), QStringLiteral("Show Versions"));
        QVERIFY(!entry->isEnabled());

        // A version that is gone by the time it is opened.
        db.connection().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbXrResultHistory"));
        QMetaObject::invokeMethod(grid, "doubleClicked", Q_ARG(QModelIndex, grid->model()->index(0, 0)));
        // This is the only message recorded in the whole test so far. The version frame is showing
        // afterwards even though no row was found.
        QCOMPARE(db.messageTexts(), QStringList(QStringLiteral("No data selected.")));
        QVERIFY(!version->isHidden());

        // Closing the list ends the whole viewing state: both frames are hidden, entry and buttons
        // are usable again, and VersionNumber is emptied so that no version counts as open.
        child<QPushButton>(w, QStringLiteral("imgClosePrevious"))->click();
        QVERIFY(list->isHidden());
        QVERIFY(version->isHidden());
        QVERIFY(entry->isEnabled());
        QVERIFY(child<QFrame>(w, QStringLiteral("pctButtons"))->isEnabled());
        QCOMPARE(view->text(), QStringLiteral("View Versions"));
        QCOMPARE(w.VersionNumber, QString());
    }

    // A width of 0 stands for leaving the window at the size it opens with; 1300 is applied before
    // it is shown.
    void versionBesideItsReason_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("as opened") << 0;
        QTest::newRow("on a wide screen") << 1300;
    }

    // An opened version and the reason it was edited for lie side by side within the shown window,
    // or one under the other where the window is narrower: the reason covers neither the version's
    // text nor its Print Result and Close, nor the list of versions.
    void versionBesideItsReason()
    {
        QFETCH(int, width);
        TestDb db;
        QVERIFY(logIn(db, QStringLiteral("RAD01")));
        const QString request = ResultTestData::waitingRequest(db);
        addVersion(db, request, 1, QStringLiteral("2026-12-04 15:30:00"), QStringLiteral("{\\rtf1 Clear.}"),
            QStringLiteral("typing error"), QStringLiteral("1|0|0|0"));
        frmResultEntry w;
        w.Requestnum = request;
        w.RevenueID = QStringLiteral("XR");
        QVERIFY(w.Form_Load());
        if (width > 0)
            w.resize(width, w.height());
        // The window is shown before the version is opened, so the frames are placed against its
        // final size.
        w.show();
        child<QPushButton>(w, QStringLiteral("cmdView"))->click();
        auto *grid = child<QTableView>(w, QStringLiteral("grdVersions"));
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QMetaObject::invokeMethod(grid, "doubleClicked", Q_ARG(QModelIndex, grid->model()->index(0, 0)));
        QCOMPARE(db.messageTexts(), QStringList());
        // geometry() is relative to the parent widget, so these rectangles compare with each other
        // and with w.rect() only while the frames share the window's coordinates.
        const QRect version = child<QFrame>(w, QStringLiteral("pctResultVersion"))->geometry();
        const QRect reason = child<QFrame>(w, QStringLiteral("pctReasonEdit"))->geometry();
        const QRect list = child<QFrame>(w, QStringLiteral("pctPrevious"))->geometry();
        // A null rectangle intersects nothing, so without this check the overlap tests could pass
        // on a frame that was never laid out.
        QVERIFY(!reason.isEmpty());
        QVERIFY(!reason.intersects(list));
        // On failure the message gives the version's corner and size, then the reason's corner.
        QVERIFY2(!version.intersects(reason),
            qPrintable(QStringLiteral("%1,%2 %3x%4 under %5,%6")
                           .arg(version.x())
                           .arg(version.y())
                           .arg(version.width())
                           .arg(version.height())
                           .arg(reason.x())
                           .arg(reason.y())));
        QVERIFY(w.rect().contains(version));
        QVERIFY(w.rect().contains(reason));
        QVERIFY(w.rect().contains(list));
    }
};

// The macro supplies main with an application object. The moc file is included below because a
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestResultVersions)
#include "tst_resultversions.moc"
