/*
 * Drives the launchers that start a cancellation or a credit memo and checks which window opens
 * with which values. Each data row names a control, says whether the search is answered with a
 * request, and gives the expected window as text. One dialog callback plays the user: it answers
 * the search, then notes what the next window was given and closes it.
 */
#include "TestDb.h"

#include "../charging/LauncherFixture.h"
#include "AppWindows.h"
#include "DemoCorrections.h"
#include "Windows.h"

// F8 (button and menu item) and the Credit Memo menu item find a request of the current
// department through the request search in cancel mode and hand what it found over.
class TestCorrectionLaunchers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    void handOver_data();
    void handOver();
};

void TestCorrectionLaunchers::handOver_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("pick");
    QTest::addColumn<QString>("opened");
    QTest::newRow("F8 button") << "btnCancellation" << true << "frmCancellation DC0001X";
    QTest::newRow("F8 menu item") << "mnuRequestCancellation" << true << "frmCancellation DC0001X";
    QTest::newRow("credit memo") << "mnuCreditMemo" << true << "frmCreditMemo DC0001X O24-0011B 0000202";
    QTest::newRow("nothing picked") << "btnCancellation" << false << "";
}

void TestCorrectionLaunchers::handOver()
{
    QFETCH(QString, control);
    QFETCH(bool, pick);
    QFETCH(QString, opened);
    TestDb db;
    HospitalDb::loadCorrectionsDemo(db.open());
    // Slip DC0001X may hold several requests, so its lowest number stands for the picked one and
    // is later compared with what the cancellation window received.
    const QString first
        = db.open()
              .scalar(QStringLiteral("SELECT MIN(RequestNum) FROM RADIOLOGY.tbRadiologyRequests WHERE "
                                     "RefNum = 'DC0001X'"))
              .toString();
    QString title;
    QStringList shown;
    QVERIFY(LauncherFixture::press(db, QStringLiteral("CLERK01"), 15, control, [&](QDialog *d) {
        if (d->objectName() == QLatin1String("frmSearchRequest")) {
            title = d->property("FormTitle").toString();
            // The answer is planted as properties on the search window. ResultCode is filled even
            // when nothing is picked, so a launcher that ignored Valid and the dialog result would
            // open a window and fail the last row.
            d->setProperty("Valid", pick);
            d->setProperty("ResultCode", first);
            return int(pick ? QDialog::Accepted : QDialog::Rejected);
        }
        QStringList values { d->objectName() };
        if (d->objectName() == QLatin1String("frmCancellation")) {
            values << d->property("chargeslip").toString();
            // The number is added only when it differs, so a correct hand-over reads just
            // "frmCancellation DC0001X".
            if (d->property("Requestnum").toString() != first)
                values << QStringLiteral("wrong request ") + d->property("Requestnum").toString();
        } else {
            values << d->property("RefNum").toString() << d->property("IdNum").toString()
                   << d->property("HospNum").toString();
        }
        shown << values.join(u' ');
        return int(QDialog::Rejected);
    }));
    QCOMPARE(title, QStringLiteral("Request Cancellation"));
    QCOMPARE(shown.join(u','), opened);
}

QTEST_MAIN(TestCorrectionLaunchers)
#include "tst_correctionlaunchers.moc"
