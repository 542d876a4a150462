#include "TestDb.h"

#include "ChargingWindowFixture.h"
#include "ChargingWindows.h"
#include "frmResultEntry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

// What the clerk types for the radiologist in the request windows (the brief history and the
// admission diagnosis) is what result entry shows the radiologist for that request, before the
// visit's own texts, for a patient with and without a visit record.
class TestHistoryReachesResult : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerChargingWindows();
        ChargingWindowFixture::registerFakes();
    }
    void init() { QVERIFY(m_fx.start()); }
    void cleanup() { m_fx.stop(); }
    void typedHistoryReachesResultEntry_data();
    void typedHistoryReachesResultEntry();
    void pastedApostropheStaysTyped_data();
    void pastedApostropheStaysTyped();

private:
    const SqlConnection &c() const { return m_fx.db->connection(); }
    // Gives the visit its own texts, which Save puts in every box the clerk did not type into.
    void recordVisitTexts(const QString &visit) const
    {
        c().execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadioBriefHistory (IDNum, ChiefComplaint, Reason, "
                           "SurgicalReason, AdmDiagnosis) VALUES (?, 'Old complaint', '', "
                           "'Old surgery', 'Old diagnosis')"),
            { visit });
    }
    qint64 lastRequest() const
    {
        return c()
            .scalar(QStringLiteral("SELECT COALESCE(MAX(RequestNum), 0) FROM RADIOLOGY.tbRadiologyRequests"))
            .toLongLong();
    }
    ChargingWindowFixture m_fx;
};

void TestHistoryReachesResult::typedHistoryReachesResultEntry_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("visitOnRecord"); // the visit's texts fill the boxes first
    QTest::newRow("out-patient, new patient") << "frmOutPatient" << false;
    QTest::newRow("out-patient, visit texts overtyped") << "frmOutPatient" << true;
    QTest::newRow("in-patient, no visit texts") << "frmInPatient" << false;
    QTest::newRow("in-patient, visit texts overtyped") << "frmInPatient" << true;
}

void TestHistoryReachesResult::typedHistoryReachesResultEntry()
{
    QFETCH(QString, window);
    QFETCH(bool, visitOnRecord);
    const bool inPatient = window == u"frmInPatient";
    const QString visit = inPatient ? QStringLiteral("240101") : QStringLiteral("O24-0011B");
    const QString historyBox = inPatient ? QStringLiteral("txtBriefKo") : QStringLiteral("txtBriefHistory");
    c().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioBriefHistory WHERE IDNum = ?"), { visit });
    if (visitOnRecord)
        recordVisitTexts(visit);
    // Save refreshes the boxes from the visit before it asks for the reason.
    G().gImagingReason = true;
    const qint64 before = lastRequest();
    QString filled;
    m_fx.openReadyToSave(window, [&](ChargeRequestWindow &w) {
        filled = w.text(historyBox);
        for (const auto &[name, typed] : { std::pair { historyBox, QStringLiteral("Appendectomy in 2019") },
                 std::pair { QStringLiteral("txtDiagnosis"), QStringLiteral("Acute abdomen") } }) {
            QLineEdit *box = w.box(name);
            box->selectAll();
            QTest::keyClicks(box, typed);
        }
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    });
    QCOMPARE(filled, visitOnRecord ? QStringLiteral("Old surgery") : QString());
    const QString request
        = c().scalar(
                 QStringLiteral("SELECT MAX(RequestNum) FROM RADIOLOGY.tbRadiologyRequests WHERE IdNum = ? "
                                "AND RequestNum > ?"),
                 { visit, before })
              .toString();
    QVERIFY2(!request.isEmpty(), "the request was not saved");

    frmResultEntry entry;
    entry.Requestnum = request;
    entry.RevenueID = QStringLiteral("XR");
    QVERIFY(entry.Form_Load());
    const auto shown
        = [&](const char *name) { return entry.findChild<QLabel *>(QLatin1String(name))->text(); };
    QCOMPARE(shown("txtReason"), QStringLiteral("Cough"));
    QCOMPARE(shown("txtSurgical"), QStringLiteral("Appendectomy in 2019"));
    QCOMPARE(shown("txtAdmDiagnosis"), QStringLiteral("Acute abdomen"));
}

void TestHistoryReachesResult::pastedApostropheStaysTyped_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("column"); // of the saved request
    QTest::newRow("brief history") << "txtBriefHistory"
                                   << "BriefHistory";
    QTest::newRow("admission diagnosis") << "txtDiagnosis"
                                         << "Diagnosis";
}

// A text pasted with an apostrophe has it turned into a back-quote as it lands, and the box still
// counts as typed into: Save, refreshing the boxes from the visit's own texts, keeps the pasted one.
void TestHistoryReachesResult::pastedApostropheStaysTyped()
{
    QFETCH(QString, box);
    QFETCH(QString, column);
    const QString visit = QStringLiteral("O24-0011B");
    c().execute(QStringLiteral("DELETE FROM RADIOLOGY.tbRadioBriefHistory WHERE IDNum = ?"), { visit });
    recordVisitTexts(visit);
    G().gImagingReason = true;
    const qint64 before = lastRequest();
    QString shown;
    m_fx.openReadyToSave(QStringLiteral("frmOutPatient"), [&](ChargeRequestWindow &w) {
        QLineEdit *pasted = w.box(box);
        QGuiApplication::clipboard()->setText(QStringLiteral("Patient's dry cough, 2 weeks"));
        pasted->selectAll();
        pasted->paste();
        shown = pasted->text();
        w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
    });
    QCOMPARE(shown, QStringLiteral("Patient`s dry cough, 2 weeks"));
    const QString stored = c().scalar(QStringLiteral("SELECT %1 FROM RADIOLOGY.tbRadiologyRequests WHERE "
                                                     "IdNum = ? AND RequestNum > ? ORDER BY RequestNum DESC")
                                          .arg(column),
                                  { visit, before })
                               .toString();
    QCOMPARE(stored, QStringLiteral("Patient`s dry cough, 2 weeks"));
}

QTEST_MAIN(TestHistoryReachesResult)
#include "tst_historyreachesresult.moc"
