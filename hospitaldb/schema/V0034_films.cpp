#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "SqlConnection.h"

namespace HospitalDb::SchemaSteps {

// The films of a request (used and spoiled counts, where they are, who handled and released
// them), the film loans, and the film list kept per film group: a film's code is unique within
// its group, so the list is made again with the group in its key.
void V0034_films(const SqlConnection &c)
{
    const SchemaWriter w(c);
    const QString films = QStringLiteral("RADIOLOGY.tbBuildFilms");
    c.execute(
        QStringLiteral("CREATE TABLE RADIOLOGY.tbBuildFilmsV33 AS SELECT f.Code, f.Description, f.Used, "
                       "f.revenue, f.Position, r.Gtype FROM RADIOLOGY.tbBuildFilms f "
                       "LEFT JOIN RADIOLOGY.tbRadiologyRevenues r ON r.RevenueID = f.revenue"));
    c.execute(QStringLiteral("DROP TABLE RADIOLOGY.tbBuildFilms"));
    w.table(films,
        QStringLiteral("GType TEXT NOT NULL, Code TEXT NOT NULL, Description TEXT, Active TEXT, Used TEXT, "
                       "revenue TEXT, Position INTEGER"),
        QStringLiteral("GType, Code"), { QStringLiteral("revenue, Position, Code") });
    c.execute(QStringLiteral(
        "INSERT INTO RADIOLOGY.tbBuildFilms (GType, Code, Description, Active, Used, revenue, "
        "Position) SELECT COALESCE(Gtype, ''), Code, Description, '1', Used, revenue, Position "
        "FROM RADIOLOGY.tbBuildFilmsV33"));
    c.execute(QStringLiteral("DROP TABLE RADIOLOGY.tbBuildFilmsV33"));

    QStringList counts;
    for (int n = 1; n <= 8; ++n)
        counts << QStringLiteral("Film%1 INTEGER").arg(n) << QStringLiteral("FilmWaste%1 INTEGER").arg(n);
    w.table(QStringLiteral("RADIOLOGY.tbRadioRequestFilms"),
        QStringLiteral("RevenueID TEXT NOT NULL, RequestNum INTEGER NOT NULL, ")
            + counts.join(QStringLiteral(", "))
            + QStringLiteral(
                ", WastageCause TEXT, Location TEXT, RadTechCode TEXT, DoneDate TEXT, UpdatedBy TEXT, "
                "FilmsReleased TEXT, FilmsUserCode TEXT, FilmsReceivedBy TEXT, FilmOnly TEXT, "
                "ResultOnly TEXT, FilmResult TEXT"),
        QStringLiteral("RevenueID, RequestNum"));

    // One row per request lent; the requests lent together by folder share the loan number.
    w.table(QStringLiteral("RADIOLOGY.tbRadioBorrowedFilms"),
        QStringLiteral(
            "LoanID AUTOID, LoanNum INTEGER, RevenueID TEXT NOT NULL, RequestNum INTEGER NOT NULL, "
            "BorrowedBy TEXT, Location TEXT, BorrowerCode TEXT, BorrowedUser TEXT, ByFolder TEXT, "
            "BorrowedDate TEXT, ReturnedBy TEXT, ReturnerCode TEXT, ReturnedUser TEXT, "
            "ReturnedDate TEXT"),
        {}, { QStringLiteral("RevenueID, RequestNum"), QStringLiteral("RevenueID, BorrowedDate") });
}

} // namespace HospitalDb::SchemaSteps
