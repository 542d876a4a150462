#include "DemoFilms.h"

#include "Sections.h"
#include "SqlConnection.h"
#include "Vb.h"

namespace HospitalDb {

void loadFilmsDemo(const SqlConnection &c)
{
    // The server's day and time as the requests' stored ones read: a wall-clock time.
    const QDateTime served = c.serverNow();
    const QDateTime now(served.date(), served.time());
    int loan = 0;
    for (const Section &s : sections()) {
        const Rows requests = c.query(
            QStringLiteral("SELECT RequestNum, TransDate, LastName, FirstName, MiddleName FROM "
                           "RADIOLOGY.tbRadiologyRequests WHERE RevenueID = ? ORDER BY RequestNum LIMIT 4"),
            { s.revenueId });
        for (int i = 0; i < requests.count(); ++i) {
            const qlonglong request = requests.data().at(i).at(0).toLongLong();
            // What befell the films follows the request: `minutes` after it was taken, but not
            // later than the demo's moment, and never before the request.
            const QDateTime requested = Vb::ParseIso(requests.data().at(i).at(1).toString());
            const auto after = [&requested, &now](int minutes) {
                return Vb::FormatIso(qMax(requested, qMin(requested.addSecs(minutes * 60), now)));
            };
            if (i < 3) {
                // Two 14x17 and one 10x12 used, one 14x17 spoiled on the first. The films of the
                // first two are lent (below) and are where the loan says; the third's came back.
                c.execute(
                    QStringLiteral(
                        "INSERT INTO RADIOLOGY.tbRadioRequestFilms (RevenueID, RequestNum, Film1, Film2, "
                        "Film3, Film4, Film5, Film6, Film7, Film8, FilmWaste1, FilmWaste2, FilmWaste3, "
                        "FilmWaste4, FilmWaste5, FilmWaste6, FilmWaste7, FilmWaste8, WastageCause, "
                        "Location, RadTechCode, DoneDate, UpdatedBy, FilmsReleased, FilmsUserCode, "
                        "FilmsReceivedBy, FilmOnly, ResultOnly, FilmResult) "
                        "VALUES (?, ?, 0, ?, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, ?, 0, 0, 0, ?, ?, ?, ?, "
                        "'TECH01', ?, ?, ?, ?, ?, ?)"),
                    { s.revenueId, request, i == 1 ? 1 : 0, i == 0 ? 1 : 0,
                        i == 0 ? QStringLiteral("Patient moved during the exposure") : QString(),
                        QStringList { QStringLiteral("BR"), QStringLiteral("BR"), QStringLiteral("QC") }.at(
                            i),
                        QStringLiteral("T0001"), requests.data().at(i).at(1),
                        i == 2 ? QVariant(after(240)) : QVariant(),
                        i == 2 ? QStringLiteral("TECH01") : QString(),
                        i == 2 ? QStringLiteral("Patient`s wife") : QString(), QStringLiteral("0"),
                        QStringLiteral("0"), i == 2 ? QStringLiteral("1") : QStringLiteral("0") });
            }
            // Two loans out since the morning of their requests and one returned the same day,
            // before the films were released.
            if (i == 3)
                continue;
            ++loan;
            const bool returned = i == 2;
            c.execute(QStringLiteral(
                          "INSERT INTO RADIOLOGY.tbRadioBorrowedFilms (LoanNum, RevenueID, RequestNum, "
                          "BorrowedBy, Location, BorrowerCode, BorrowedUser, ByFolder, BorrowedDate, "
                          "ReturnedBy, ReturnerCode, ReturnedUser, ReturnedDate, LastName, FirstName, "
                          "MiddleName) VALUES (?, ?, ?, ?, ?, ?, 'CLERK01', '0', ?, ?, ?, ?, ?, ?, ?, ?)"),
                { loan, s.revenueId, request,
                    i == 1 ? QStringLiteral("DR. FERNANDEZ, ANTONIO") : QStringLiteral("Ramos, Liza C."),
                    i == 1 ? QStringLiteral("Ward 3B") : QStringLiteral("OPD"),
                    i == 1 ? QStringLiteral("D0100") : QString(), after(i == 1 ? 90 : 60),
                    returned ? QStringLiteral("Ramos, Liza C.") : QString(), QString(),
                    returned ? QStringLiteral("CLERK01") : QString(),
                    returned ? QVariant(after(180)) : QVariant(), requests.data().at(i).at(2),
                    requests.data().at(i).at(3), requests.data().at(i).at(4) });
        }
    }
}

} // namespace HospitalDb
