#include "DemoFilms.h"

#include "Sections.h"
#include "SqlConnection.h"
#include "Vb.h"

namespace HospitalDb {

void loadFilmsDemo(const SqlConnection &c)
{
    const QDateTime now = c.serverNow();
    const auto daysAgo = [&now](int days, int hour) {
        return Vb::FormatIso(QDateTime(now.date().addDays(-days), QTime(hour, 15)));
    };
    int loan = 0;
    for (const Section &s : sections()) {
        const Rows requests = c.query(
            QStringLiteral("SELECT RequestNum, TransDate, LastName, FirstName, MiddleName FROM "
                           "RADIOLOGY.tbRadiologyRequests WHERE RevenueID = ? ORDER BY RequestNum LIMIT 4"),
            { s.revenueId });
        for (int i = 0; i < requests.count(); ++i) {
            const qlonglong request = requests.data().at(i).at(0).toLongLong();
            if (i < 3) {
                // Two 14x17 and one 10x12 used, one 14x17 spoiled on the first.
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
                        QStringList { QStringLiteral("F"), QStringLiteral("RR"), QStringLiteral("QC") }.at(i),
                        QStringLiteral("T0001"), requests.data().at(i).at(1),
                        i == 2 ? QVariant(daysAgo(1, 10)) : QVariant(),
                        i == 2 ? QStringLiteral("TECH01") : QString(),
                        i == 2 ? QStringLiteral("Patient`s wife") : QString(), QStringLiteral("0"),
                        QStringLiteral("0"), i == 2 ? QStringLiteral("1") : QStringLiteral("0") });
            }
            // A loan out for a day, one out for a week (overdue) and one returned.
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
                    i == 1 ? QStringLiteral("D0100") : QString(), daysAgo(i == 1 ? 7 : 1 + i, 9),
                    returned ? QStringLiteral("Ramos, Liza C.") : QString(), QString(),
                    returned ? QStringLiteral("CLERK01") : QString(),
                    returned ? QVariant(daysAgo(1, 16)) : QVariant(), requests.data().at(i).at(2),
                    requests.data().at(i).at(3), requests.data().at(i).at(4) });
        }
    }
}

} // namespace HospitalDb
