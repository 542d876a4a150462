/*
 * Takes one film request through charge, film record, loan and return in a single test on one test
 * database. Two log-ins alternate, CLERK01 then TECH01 then CLERK01, and each stage works on rows
 * that the stage before it left. Dialogs are answered by a responder installed before the button
 * that opens them is clicked; it recognises the dialog by type or object name, fills it in and
 * returns its result. The server clock is fixed, so stored times can be compared as exact text.
 */
#include "WindowFixture.h"

#include "AppWindows.h"
#include "ChargeGridWidget.h"
#include "ChargingWindowFixture.h"
#include "FilmCountGrid.h"
#include "FilmLoans.h"
#include "MonitoringModel.h"
#include "RowsModel.h"
#include "frmBorrow.h"
#include "frmBorrowedFilmStatus.h"
#include "frmFilmInventory.h"
#include "frmFilms.h"
#include "frmFilmsReleased.h"
#include "frmMain.h"
#include "frmOutPatient.h"
#include "frmRequestFile.h"
#include "frmRequestMaster.h"
#include "frmResultEntry.h"
#include "frmStatusPatientList.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

using namespace WindowFixture;

namespace {

// Handed back by the answered patient list, then matched against IdNum in the saved request and
// against the IDNUM part of the audit lines.
const QString Registration = QStringLiteral("O24-0011B");
const QString HospNum = QStringLiteral("0000202");

// Opens the request in result entry from the monitoring list, as the technologist does.
frmResultEntry *openInResultEntry(frmStatusPatientList &list, const QString &request)
{
    list.Form_Load();
    child<QCheckBox>(list, QStringLiteral("chkAllDates"))->setChecked(true);
    list.Search();
    // The search is still running when Search() returns. qWaitFor keeps processing events while it
    // polls, for up to 20 seconds, so the rows are read only after isSearching() has turned false.
    if (!QTest::qWaitFor([&list] { return !list.isSearching(); }, 20000))
        return nullptr;
    for (int r = 0; r < list.model()->rowCount(); ++r) {
        if (list.model()->cell(r, MonitoringModel::Accession) == request) {
            // cmdSelectPatient_Click() takes no argument, so the row has to be made current first.
            RowsView::setCurrentRow(child<QTableView>(list, QStringLiteral("grdRequest")), r);
            list.cmdSelectPatient_Click();
            return shownWindow<frmResultEntry>(QStringLiteral("frmResultEntry"));
        }
    }
    return nullptr;
}

} // namespace

// The films of one exam, from the charge to the return of its loan: the clerk charges a chest
// X-ray with two films, the technologist records a spoiled one and releases films and result
// from result entry, and the clerk lends the films from the main window and takes them back.
class TestFilmsRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerProgramWindows(); }
    // The responder and the fixed clock are static settings that outlive a test. Responder lambdas
    // here capture the test's locals by reference, so one left installed would refer to variables
    // that have ended.
    void cleanup()
    {
        Ui::setModalResponder({});
        SqlConnection::setFixedServerNow({});
    }
    void chargedFilmsToTheirReturn();
};

void TestFilmsRoad::chargedFilmsToTheirReturn()
{
    // This moment reappears below as "2026-12-10 10:00:00" in both the release time and the loan's
    // BorrowedDate.
    SqlConnection::setFixedServerNow(QDateTime(QDate(2026, 12, 10), QTime(10, 0)));
    TestDb db;
    const SqlConnection &c = db.open();
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioUserRights SET EmployeeRights = '|2|7' WHERE "
                             "EmployeeID = 'CLERK01'"));
    c.execute(QStringLiteral("UPDATE RADIOLOGY.tbRadioSetup SET HolidayMarkUp = '0' WHERE RevenueID = 'XR'"));
    // The highest request number before the charge. Requests above it are the ones this test
    // saved; COALESCE gives 0 for an empty table, where MAX is NULL.
    const qint64 before
        = c.scalar(QStringLiteral("SELECT COALESCE(MAX(RequestNum), 0) FROM RADIOLOGY.tbRadiologyRequests"))
              .toLongLong();

    // The clerk: F5, the registration picked, a chest X-ray with two films of the fifth size.
    db.recordMessages();
    // Answers the dialogs of the charge by nested calls: while the charging window's branch is
    // still running, cmdFilm_Click() opens the film picker, which comes back to this same lambda
    // and is answered before the charge is saved.
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        // The patient list is known here only by its object name, so its answer is set through
        // setProperty rather than through its own type.
        if (d->objectName() == QLatin1String("frmPatientListOPD")) {
            d->setProperty("Valid", true);
            d->setProperty("ResultCode", Registration);
            return int(QDialog::Accepted);
        }
        if (auto *films = qobject_cast<frmFilms *>(d)) {
            // Table rows count from 0, so row 4 is the fifth size: the 2 typed here is the Film5
            // value checked after the save.
            films->grdTable()->item(4, 2)->setText(QStringLiteral("2"));
            films->cmdSave()->click();
            return films->result();
        }
        auto *w = qobject_cast<frmOutPatient *>(d);
        // A dialog of another kind is rejected, so it cannot pass for a completed charge.
        if (!w)
            return int(QDialog::Rejected);
        w->Form_Activate();
        ChargingWindowFixture::enterExam(*w, 1, QStringLiteral("XR"), QStringLiteral("XR-CHEST-PA"));
        w->cmdFilm_Click();
        w->findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        return w->result();
    });
    {
        frmMain main;
        main.Form_Load();
        QVERIFY(!main.ended());
        // The charging right and the button are switched on by hand, because click() does nothing
        // on a disabled button. This part therefore tests the charge itself, not who may open it.
        G().gRightCharging = true;
        auto *f5 = main.findChild<QPushButton *>(QStringLiteral("cmdCharge"));
        f5->setEnabled(true);
        f5->click();
    }
    // Exactly one new request must exist for the registration: a second row would mean that the
    // charge was saved twice.
    const Rows saved = c.query(QStringLiteral("SELECT RequestNum, Film5 FROM RADIOLOGY.tbRadiologyRequests "
                                              "WHERE RequestNum > ? AND IdNum = ?"),
        { before, Registration });
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.text(0, u"Film5").trimmed(), QStringLiteral("2"));
    const QString request = saved.text(0, u"RequestNum");
    // Kept until the end of the test, where its size tells how many messages to skip before those
    // of the loan.
    const QStringList charged = db.messageTexts();
    QCOMPARE(charged.size(), 1);
    // Only the beginning is compared, because the slip number that follows is given out during the
    // save.
    QVERIFY2(charged.first().startsWith(QLatin1String("The request was saved under charge slip number ")),
        qPrintable(charged.first()));
    QCOMPARE(auditRows(db,
                 QStringLiteral("SAVE OPD REQUEST; HOSPNUM:") + HospNum + QStringLiteral("; IDNUM:")
                     + Registration),
        1);

    // The technologist: result entry's Films Used shows the charged films and takes a spoiled
    // one; Films Released records the hand-over to the patient.
    QVERIFY(logIn(db, QStringLiteral("TECH01")));
    G().gShowFilmsReleased = true;
    // Answers the two dialogs that result entry opens. The lambda returns an int, so QVERIFY,
    // which leaves with a plain return, cannot be used in it; an unexpected value rejects the
    // dialog unsaved instead, and the checks on the film record then fail.
    Ui::setModalResponder([&](QDialog *d) {
        if (auto *w = qobject_cast<frmFilmInventory *>(d)) {
            if (w->grid()->cell(5, 2) != QLatin1String("2"))
                return int(QDialog::Rejected);
            // The count grid numbers its rows from 1, unlike the table of the film picker: row 5
            // is the fifth size, column 2 its used count and column 3 its spoiled count. This 1
            // becomes FilmWaste5.
            w->grid()->setCell(5, 3, QStringLiteral("1"));
            w->findChild<QTextEdit *>(QStringLiteral("txtRemarks"))
                ->setPlainText(QStringLiteral("Light leak"));
            // This option is stored as location "RR", as checked below.
            w->findChild<QRadioButton *>(QStringLiteral("optLocation1"))->click();
            w->cmdSave()->click();
        } else if (auto *released = qobject_cast<frmFilmsReleased *>(d)) {
            released->findChild<QLineEdit *>(QStringLiteral("txtReceivedBy"))
                ->setText(QStringLiteral("Ana Santos"));
            released->findChild<QCheckBox *>(QStringLiteral("chkFilmResult"))->setChecked(true);
            released->findChild<QPushButton *>(QStringLiteral("cmdSave"))->click();
        }
        return d->result();
    });
    {
        frmStatusPatientList list;
        frmResultEntry *entry = openInResultEntry(list, request);
        QVERIFY(entry);
        for (const char *button : { "cmdFilms", "cmdFilmsReleased" }) {
            auto *b = child<QPushButton>(*entry, QLatin1String(button));
            // Checked before the click, since clicking a disabled button would silently open
            // nothing. The button's name serves as the failure message.
            QVERIFY2(b->isEnabled() && b->isVisible(), button);
            b->click();
        }
        entry->close();
    }
    const Rows films
        = c.callProc(QStringLiteral("RADIOLOGY..spRadio_LoadRequest_Waste"), { G().gSectionGType, request });
    QCOMPARE(films.first(u"FilmWaste5"), QStringLiteral("1"));
    QCOMPARE(films.first(u"WastageCause"), QStringLiteral("Light leak"));
    QCOMPARE(films.first(u"Location"), QStringLiteral("RR"));
    QCOMPARE(films.first(u"FilmsReleased"), QStringLiteral("2026-12-10 10:00:00"));
    QCOMPARE(films.first(u"filmsusercode"), QStringLiteral("TECH01"));
    QCOMPARE(films.first(u"FilmsReceivedBy"), QStringLiteral("Ana Santos"));
    QCOMPARE(films.first(u"FilmResult"), QStringLiteral("1"));
    // The used count is still the two films charged: the spoiled film is counted apart and not
    // added to them.
    QCOMPARE(
        c.callProc(QStringLiteral("Radiology..spRadio_FilmUsed"), { request, QStringLiteral("XR"), {}, {} })
            .first(u"Film5"),
        QStringLiteral("2"));

    // The clerk: Borrow lends the films to a doctor, and two days later takes them back; the
    // status list shows the loan returned.
    bool returning = false;
    // Points into the tree of the status dialog, so after that dialog it serves only as a sign
    // that the request was listed. The icon is copied into shownState while the dialog still
    // exists.
    QTreeWidgetItem *listed = nullptr;
    QImage shownState;
    db.recordMessages();
    // One responder serves both clicks on Borrow. It holds `returning` by reference, so changing
    // the flag between the clicks switches it from lending to taking back.
    db.answerLogIn(QStringLiteral("CLERK01"), [&](QDialog *d) {
        if (auto *master = qobject_cast<frmRequestMaster *>(d)) {
            master->Valid = true;
            master->ResultCode = HospNum;
        } else if (auto *requests = qobject_cast<frmRequestFile *>(d)) {
            requests->Valid = true;
            requests->ResultCode = request;
        } else if (auto *w = qobject_cast<frmBorrow *>(d)) {
            // The window must find the films not on loan at the first click and on loan at the
            // second. Otherwise it is rejected unsaved and the message and row checks below fail.
            if (w->onLoan() != returning)
                return int(QDialog::Rejected);
            child<QLineEdit>(
                *w, returning ? QStringLiteral("txtReturnedBy") : QStringLiteral("txtBorrowedBy"))
                ->setText(QStringLiteral("DR. REYES, MARIO"));
            if (!returning)
                child<QLineEdit>(*w, QStringLiteral("txtLocation"))->setText(QStringLiteral("OPD"));
            w->cmdSave_Click();
        } else if (auto *status = qobject_cast<frmBorrowedFilmStatus *>(d)) {
            QTreeWidget *loans = status->lvwBorrowed();
            for (int i = 0; i < loans->topLevelItemCount(); ++i)
                if (loans->topLevelItem(i)->text(0) == request)
                    listed = loans->topLevelItem(i);
            // Rendered at 16 pixels, the size used for the expected icon below.
            if (listed)
                shownState = listed->icon(0).pixmap(16).toImage();
            return int(QDialog::Rejected);
        }
        return d->result();
    });
    {
        frmMain main;
        main.Form_Load();
        QVERIFY(!main.ended());
        auto *borrow = child<QPushButton>(main, QStringLiteral("btnBorrow"));
        QVERIFY(borrow->isEnabled());
        borrow->click();
        // The clock and the flag move on between the two clicks, so the return is stamped
        // "2026-12-12 15:30:00" while the loan keeps its date of two days before.
        SqlConnection::setFixedServerNow(QDateTime(QDate(2026, 12, 12), QTime(15, 30)));
        returning = true;
        borrow->click();
        auto *status = child<QPushButton>(main, QStringLiteral("btnBorrowedFilmsStatus"));
        QVERIFY(status->isEnabled());
        status->click();
    }
    QVERIFY(listed);
    // QIcon has no equality operator, so the two icons are compared as rendered images.
    QCOMPARE(shownState, FilmLoans::icon(FilmLoans::Status::Returned).pixmap(16).toImage());
    // The charge left one message, so mid(1) leaves those of the loan and the return, in that
    // order.
    QCOMPARE(db.messageTexts().mid(charged.size()),
        (QStringList { QStringLiteral("SAVING BORROWED FILM COMPLETED."),
            QStringLiteral("SAVING RETURNED FILM COMPLETED.") }));
    // One row is expected for both actions: the return completes the loan's own row, and the
    // borrower, location and date written at lending remain.
    QCOMPARE(c.query(QStringLiteral("SELECT BorrowedBy, Location, BorrowedUser, BorrowedDate, ReturnedBy, "
                                    "ReturnedUser, ReturnedDate FROM RADIOLOGY.tbRadioBorrowedFilms "
                                    "WHERE RequestNum = ?"),
                  { request.toLongLong() })
                 .data(),
        (QList<QVariantList> {
            { QStringLiteral("DR. REYES, MARIO"), QStringLiteral("OPD"), QStringLiteral("CLERK01"),
                QStringLiteral("2026-12-10 10:00:00"), QStringLiteral("DR. REYES, MARIO"),
                QStringLiteral("CLERK01"), QStringLiteral("2026-12-12 15:30:00") } }));
    for (const char *saved : { "SAVE BORROWED FILM; IDNUM:", "SAVE RETURNED FILM; IDNUM:" })
        QCOMPARE(auditRows(db, QLatin1String(saved) + Registration), 1);
}

// Supplies main(), which runs the private slots as tests. The .moc include after it is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestFilmsRoad)
#include "tst_filmsroad.moc"
