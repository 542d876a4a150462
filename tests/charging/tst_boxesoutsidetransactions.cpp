// No box is asked inside a save's transaction: while the user reads it, every other
// workstation's save would wait for the rows it holds. What a charge save asks on the way (a line's
// department without its settings) is asked before its transaction begins, in the same words.
#include "TestDb.h"

#include "ChargeGridWidget.h"
#include "ChargingWindowFixture.h"
#include "ChargingWindows.h"
#include "Globals.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "frmAssess.h"
#include "frmInPatient.h"
#include "frmOutPatient.h"
#include "frmReceivableEntry.h"

#include <QPushButton>
#include <QtTest>

namespace C = OutPatientColumn;

namespace {
// Enters `code` under `department` on line `row` of whichever charging window `w` is; the code the
// line then holds.
QString enterExamOf(ChargeRequestWindow &w, int row, const QString &department, const QString &code)
{
    const auto enter = [&](auto *window) {
        if (!window)
            return false;
        ChargingWindowFixture::enterExam(*window, row, department, code);
        return true;
    };
    if (enter(qobject_cast<frmReceivableEntry *>(&w)) || enter(qobject_cast<frmInPatient *>(&w))
        || enter(qobject_cast<frmAssess *>(&w)) || enter(qobject_cast<frmOutPatient *>(&w)))
        return w.findChild<ChargeGridWidget *>()->editor().model().cell(row, C::Code);
    return {};
}
} // namespace

class TestBoxesOutsideTransactions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void aBoxInsideATransactionFailsTheTest();
    void chargeSavesAskBeforeTheirTransaction_data();
    void chargeSavesAskBeforeTheirTransaction();

private:
    SqlConnection &c() const { return m_fx.db->connection(); }

    ChargingWindowFixture m_fx;
};

void TestBoxesOutsideTransactions::initTestCase()
{
    registerChargingWindows();
    ChargingWindowFixture::registerFakes();
}

void TestBoxesOutsideTransactions::init()
{
    QVERIFY(m_fx.start());
}

void TestBoxesOutsideTransactions::cleanup()
{
    m_fx.stop();
}

// The seam the other tests rest on: a box asked while the user's connection is inside a
// transaction fails the test, at every level of it.
void TestBoxesOutsideTransactions::aBoxInsideATransactionFailsTheTest()
{
    m_fx.db->recordMessages();
    Ui::MsgBox(QStringLiteral("outside"));
    c().serialised([] {
        QEXPECT_FAIL("", "a box asked inside a transaction", Continue);
        Ui::MsgBox(QStringLiteral("inside"));
    });
    c().readOnly([] {
        QEXPECT_FAIL("", "a box asked inside a read of its own", Continue);
        Ui::MsgBox(QStringLiteral("inside a read"));
    });
    QCOMPARE(m_fx.db->messageTexts(), (QStringList { "outside", "inside", "inside a read" }));
}

void TestBoxesOutsideTransactions::chargeSavesAskBeforeTheirTransaction_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("settings"); // the second line's department has its settings row
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<bool>("saved");
    const QString unset = QStringLiteral("Settings for Revenue Code has not yet been set.");
    const QString notSaved
        = QStringLiteral("The request was not saved. Nothing of it was written.\n\nThe line "
                         "'WHOLE ABDOMEN ULTRASOUND' could not be saved under department XR.");
    const std::pair<const char *, QString> savedText[] = {
        { "frmOutPatient", QStringLiteral("The request was saved under charge slip number C1U.") },
        { "frmInPatient", QStringLiteral("The request was saved under charge slip number C1U.") },
        { "frmAssess", QStringLiteral("The assessment was saved under number US1001.") },
        { "frmReceivableEntry", QStringLiteral("Requests have been saved under charge slip number C1U.") },
    };
    for (const auto &[window, saved] : savedText) {
        QTest::addRow("%s, both departments set up", window)
            << QString::fromLatin1(window) << true << QStringList { saved } << true;
        // A request is refused whole; an assessment and a late charge write the line under the
        // department they stand in, as they always did.
        const bool request = QByteArray(window).endsWith("Patient");
        QTest::addRow("%s, a line's department without settings", window)
            << QString::fromLatin1(window) << false
            << (request ? QStringList { unset, notSaved } : QStringList { unset, saved }) << !request;
    }
}

// One client for every section: an X-ray line and an ultrasound line under one save, which makes
// the ultrasound department current for its line. Where that department has no settings row, the
// save says so before its transaction begins; the save then goes on as it always did.
void TestBoxesOutsideTransactions::chargeSavesAskBeforeTheirTransaction()
{
    QFETCH(QString, window);
    QFETCH(bool, settings);
    QFETCH(QStringList, told);
    QFETCH(bool, saved);
    c().execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET UnifiedSections = '1'"));
    G().gUnifiedSections = true;
    qint64 before = -1;
    QStringList shown;
    int result = -2;
    m_fx.openReadyToSave(window, [&](ChargeRequestWindow &w) {
        QCOMPARE(enterExamOf(w, 2, QStringLiteral("US"), QStringLiteral("US-WHOLE-AB")),
            QStringLiteral("US-WHOLE-AB"));
        if (!settings)
            c().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioSetup WHERE RevenueID = 'US'"));
        before = m_fx.rowsWritten();
        m_fx.db->recordMessages([](const Ui::MsgBoxCall &) { return int(Ui::Yes); });
        w.setResult(-1);
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        result = w.result();
        shown = m_fx.db->messageTexts();
        if (result != QDialog::Accepted)
            w.findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    });
    QCOMPARE(shown, told);
    QCOMPARE(result == QDialog::Accepted, saved);
    QCOMPARE(m_fx.rowsWritten() > before, saved);
}

QTEST_MAIN(TestBoxesOutsideTransactions)
#include "tst_boxesoutsidetransactions.moc"
