#include "MasterSearch.h"
#include "Procedures.h"

#include "LookupQueries.h"
#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"

// The code search of the charging and result windows: one procedure over the master lists,
// Build_File..spCode_Search '<list>','<kind>','<department>','<text>'. The list is the search
// mode of the code-search component (0 addresses, 1 doctors, 3 companies, 14 CT, 20 nuclear medicine,
// 21 other revenues of the department, 27 ultrasound, 29 X-ray); the kind is 1 for the exact
// look-up (the record's columns), 2 for the count (RecCount) and 0 for the pick list (display
// text, code).
namespace HospitalDb::Procs {
namespace {

const QString Rates = QStringLiteral("RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH");

struct ListOf
{
    MasterList record; // the exact look-up's columns: ResultCode, Name and the rest
    MasterList pick; // the pick list's: Name, ResultCode
};

ListOf examList(const QString &table, const QString &code, const QString &filter = QStringLiteral("1 = 1"),
    const QVariantList &binds = {})
{
    return { { table, code, QStringLiteral("Description"),
                 code + QStringLiteral(" AS ResultCode, Description AS Name, ") + Rates
                     + QStringLiteral(", FixRate, Classification"),
                 {}, filter, binds },
        { table, code, QStringLiteral("Description"),
            QStringLiteral("Description AS Name, ") + code + QStringLiteral(" AS ResultCode"),
            QStringLiteral("Name, ResultCode"), filter, binds } };
}

ListOf listOf(int mode, const QString &department)
{
    switch (mode) {
    case 0: {
        // Addresses: the zip code is the code, the town the name matched.
        const QString table = QStringLiteral("BUILD_FILE.tbCoAddress");
        const QString name = QStringLiteral("TRIM(COALESCE(Town, '') || ', ' || COALESCE(Province, ''))");
        return {
            { table, QStringLiteral("ZipCode"), QStringLiteral("Town"),
                QStringLiteral("ZipCode AS ResultCode, ") + name + QStringLiteral(" AS Name, Town, Province"),
                {} },
            { table, QStringLiteral("ZipCode"), QStringLiteral("Town"),
                name + QStringLiteral(" AS Name, ZipCode AS ResultCode"), QStringLiteral("Name, ResultCode") }
        };
    }
    case 1: {
        const QString name = fullName(QString());
        const QString table = QStringLiteral("BUILD_FILE.tbCoDoctor");
        return { { table, QStringLiteral("DoctorID"), QStringLiteral("LastName"),
                     QStringLiteral("DoctorID AS ResultCode, ") + name
                         + QStringLiteral(" AS Name, LastName, FirstName, MiddleName"),
                     {} },
            { table, QStringLiteral("DoctorID"), QStringLiteral("LastName"),
                name + QStringLiteral(" AS Name, DoctorID AS ResultCode"),
                QStringLiteral("Name, ResultCode") } };
    }
    case 3: {
        const QString table = QStringLiteral("BILLING.tbCoCompany");
        return { { table, QStringLiteral("CompanyID"), QStringLiteral("Company"),
                     QStringLiteral("CompanyID AS ResultCode, Company AS Name, HMO"), {} },
            { table, QStringLiteral("CompanyID"), QStringLiteral("Company"),
                QStringLiteral("Company AS Name, CompanyID AS ResultCode"),
                QStringLiteral("Name, ResultCode") } };
    }
    case 14:
        return examList(QStringLiteral("BUILD_FILE.tbCoCTExam"), QStringLiteral("CTExamID"));
    case 20:
        return examList(QStringLiteral("BUILD_FILE.tbCoNucExam"), QStringLiteral("NucExamID"));
    case 21:
        return examList(QStringLiteral("RADIOLOGY.tbBillExamListing"), QStringLiteral("ItemID"),
            QStringLiteral("RevenueID = ?"), { department });
    case 27:
        return examList(QStringLiteral("BUILD_FILE.tbCoUltraExam"), QStringLiteral("UltraExamID"));
    case 29:
        return examList(QStringLiteral("BUILD_FILE.tbCoXRayExam"), QStringLiteral("XRayExamID"));
    default:
        throw DbError(QStringLiteral("The code search has no list %1").arg(mode));
    }
}

Rows codeSearch(const SqlConnection &c, const QStringList &args)
{
    const ListOf list = listOf(key(args.at(0)).trimmed().toInt(), key(args.at(2)).trimmed());
    const QString kind = key(args.at(1)).trimmed();
    const QString &text = args.at(3);
    if (kind == QLatin1String("1"))
        return exactRows(c, list.record, text);
    if (kind == QLatin1String("2"))
        return matchingCount(c, list.record, text);
    if (kind == QLatin1String("0"))
        return matchingRows(c, list.pick, text, QStringLiteral("Name, ResultCode"));
    throw DbError(QStringLiteral("Unknown search kind %1").arg(kind));
}

} // namespace

PROCEDURE_GROUP(build_file, CodeSearch)
{
    add(QStringLiteral("Build_File..spCode_Search"), 4, codeSearch, ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
