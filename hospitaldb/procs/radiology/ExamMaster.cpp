#include "Procedures.h"

#include "RadError.h"
#include "Shared.h"
#include "SqlConnection.h"
#include "SqlText.h"
#include "Vb.h"

#include <QHash>

// The exam and charge master: the exam list of a department, an exam's quantity rules, format
// and default film, the save of an exam with its rates, the supplies an examination consumes,
// its default film and the report sections an exam is filed under.
namespace HospitalDb::Procs {
namespace {

// The exam table of the hospital master that a section keeps its exams in; the departments
// without one of their own share the other-revenue table, keyed by department too.
struct SectionTable
{
    QString table;
    QString key;
    bool shared = false;
};

SectionTable sectionTable(const SqlConnection &c, const QString &revenueId)
{
    const QString form
        = c.query(QStringLiteral("SELECT Form FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = ?"),
               { revenueId })
              .first(u"Form")
              .trimmed()
              .toUpper();
    if (form == QLatin1String("XRAY"))
        return { QStringLiteral("BUILD_FILE.tbCoXRayExam"), QStringLiteral("XRayExamID") };
    if (form == QLatin1String("CTSCAN"))
        return { QStringLiteral("BUILD_FILE.tbCoCTExam"), QStringLiteral("CTExamID") };
    if (form == QLatin1String("ULTRA"))
        return { QStringLiteral("BUILD_FILE.tbCoUltraExam"), QStringLiteral("UltraExamID") };
    if (form == QLatin1String("NUCLEAR"))
        return { QStringLiteral("BUILD_FILE.tbCoNucExam"), QStringLiteral("NucExamID") };
    return { QStringLiteral("BUILD_FILE.tbCoOtherRevenue"), QStringLiteral("OtherRevenueID"), true };
}

// The condition that picks an item's row of its section table, and its values.
QString sectionRow(const SectionTable &t)
{
    return t.shared ? QStringLiteral("OtherRevenueID = ? AND OtherSectionID = ?")
                    : t.key + QStringLiteral(" = ?");
}
QVariantList sectionRowBinds(const SectionTable &t, const QString &itemId, const QString &revenueId)
{
    return t.shared ? QVariantList { itemId, revenueId } : QVariantList { itemId };
}

// 'A' lists the exams in use, 'I' every exam; the search text matches the start of the code or
// any part of the name.
Rows viewExams(const SqlConnection &c, const QStringList &args)
{
    const QString revenueId = key(args.at(0));
    const bool all = key(args.at(1)).trimmed().toUpper() == QLatin1String("I");
    const QString search = args.at(2).trimmed().toUpper();
    QString sql = QStringLiteral("SELECT ItemID, Description, RateA, RateB, RateC, RateD, RateE, Status "
                                 "FROM RADIOLOGY.tbBillExamListing WHERE RevenueID = ?");
    QVariantList binds { revenueId };
    if (!all)
        sql += QStringLiteral(" AND COALESCE(Status, 'A') <> 'I'");
    if (!search.isEmpty()) {
        sql += QStringLiteral(" AND (UPPER(ItemID) LIKE ? OR UPPER(Description) LIKE ?)");
        const QString literal = SqlText::likeLiteral(search);
        binds << literal + QLatin1Char('%') << QLatin1Char('%') + literal + QLatin1Char('%');
    }
    return c.query(sql + QStringLiteral(" ORDER BY Description, ItemID"), binds);
}

// One row for an item of the department's price list: its quantity rules and supply flag
// from the section table, its result format and its default film.
Rows searchExamSub(const SqlConnection &c, const QStringList &args)
{
    const QString revenueId = key(args.at(1));
    const QString itemId = key(args.at(2));
    const SectionTable t = sectionTable(c, revenueId);
    const QString join = t.shared
        ? QStringLiteral("S.OtherRevenueID = E.ItemID AND S.OtherSectionID = E.RevenueID")
        : QStringLiteral("S.%1 = E.ItemID").arg(t.key);
    Rows found = c.query(
        QStringLiteral("SELECT S.OpenQuantity, S.MaxQty AS MaxQuantity, S.isSupply, E.FORMTYPE, "
                       "F.FilmCode, I.ItemName AS FilmDesc FROM RADIOLOGY.tbBillExamListing E "
                       "LEFT OUTER JOIN %1 S ON %2 "
                       "LEFT OUTER JOIN RADIOLOGY.tbInvDefaultFilm F ON F.DepartmentID = E.RevenueID "
                       "AND F.ItemID = E.ItemID "
                       "LEFT OUTER JOIN INVENTORY.tbInvMaster I ON I.ItemID = F.FilmCode "
                       "AND I.LocationID = COALESCE(NULLIF(F.LocationID, ''), I.LocationID) "
                       "WHERE E.RevenueID = ? AND E.ItemID = ? LIMIT 1")
            .arg(t.table, join),
        { revenueId, itemId });
    Rows sub({ QStringLiteral("OpenQuantity"), QStringLiteral("MaxQuantity"), QStringLiteral("isSupply"),
        QStringLiteral("FORMTYPE"), QStringLiteral("FormDescription"), QStringLiteral("FilmCode"),
        QStringLiteral("FilmDesc") });
    if (found.isEmpty())
        return sub;
    // The format's name is the result formats' own look-up.
    QVariant description;
    const QString formatLookup = QStringLiteral("RADIOLOGY..SpUltra_FormType");
    if (!found.text(0, u"FORMTYPE").isEmpty() && ProcRegistry::contains(formatLookup))
        description = ProcRegistry::call(c, formatLookup, { itemId, revenueId }).first(u"FormDescription");
    sub.append({ found.value(0, u"OpenQuantity"), found.value(0, u"MaxQuantity"), found.value(0, u"isSupply"),
        found.value(0, u"FORMTYPE"), description, found.value(0, u"FilmCode"), found.value(0, u"FilmDesc") });
    return sub;
}

// A rate as the window sends it: empty text is no rate; any other text must be an amount.
QVariant rate(const QString &text, char letter)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType::fromType<double>());
    const std::optional<double> value = Vb::ReadAmount(t);
    if (!value)
        throw DbError(QStringLiteral("Rate %1: %2").arg(QString(QLatin1Char(letter)), Vb::AmountRefusal(t)));
    // A negative rate would be charged as a credit on every slip that takes it.
    if (*value < 0)
        throw DbError(
            QStringLiteral("Rate %1 cannot be negative: %2").arg(QString(QLatin1Char(letter)), text));
    return *value;
}

// The code a new item gets: the department's code and the first free number.
QString newItemId(const SqlConnection &c, const QString &revenueId)
{
    int next
        = c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbBillExamListing WHERE RevenueID = ?"),
               { revenueId })
              .toInt()
        + 1;
    for (;; ++next) {
        const QString id = QStringLiteral("%1-%2").arg(revenueId).arg(next, 4, 10, QLatin1Char('0'));
        if (c.query(QStringLiteral(
                        "SELECT ItemID FROM RADIOLOGY.tbBillExamListing WHERE RevenueID = ? AND ItemID = ?"),
                 { revenueId, id })
                .isEmpty())
            return id;
    }
}

// Arguments: department, item ("NEW" for a new one), name, report section, rates A to E,
// status, build type, format, film code, rates F to I. The build type chooses the rate family
// the nine rates are written to (A rates, B reader fees, C HMO rates, D HMO reader fees; the
// families other than the rates keep seven) and becomes the item's classification. Answers
// the item's code, the one given out for a new item.
Rows saveExamBuild(const SqlConnection &c, const QStringList &args)
{
    const QString revenueId = key(args.at(0));
    if (revenueId.isEmpty())
        throw DbError(QStringLiteral("An exam is saved in a department"));
    QString itemId = key(args.at(1));
    if (itemId.isEmpty())
        throw DbError(QStringLiteral("An exam is saved under its code"));
    const QString name = args.at(2);
    const QString buildType = key(args.at(10)).trimmed().toUpper();
    const QStringList rateTexts { args.at(4), args.at(5), args.at(6), args.at(7), args.at(8), args.at(13),
        args.at(14), args.at(15), args.at(16) };
    QVariantList rates;
    for (int i = 0; i < rateTexts.size(); ++i)
        rates.append(rate(rateTexts.at(i), char('A' + i)));

    if (itemId == QLatin1String("NEW")) {
        itemId = newItemId(c, revenueId);
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbBillExamListing (RevenueID, ItemID, isFreeItem, "
                                 "ChargeCount, isEmailCharge, OpenQuantity) VALUES (?, ?, '0', 0, '0', '0')"),
            { revenueId, itemId });
    } else if (c.query(
                    QStringLiteral(
                        "SELECT ItemID FROM RADIOLOGY.tbBillExamListing WHERE RevenueID = ? AND ItemID = ?"),
                    { revenueId, itemId })
                   .isEmpty()) {
        throw DbError(QStringLiteral("The exam %1 is not in the price list of %2").arg(itemId, revenueId));
    }

    c.execute(
        QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET Description = ?, SectionID = ?, Status = ?, "
                       "FORMTYPE = ? WHERE RevenueID = ? AND ItemID = ?"),
        { name, key(args.at(3)), key(args.at(9)), key(args.at(11)), revenueId, itemId });
    static const QHash<QString, std::pair<QString, int>> families {
        { QStringLiteral("A"), { QStringLiteral("Rate"), 9 } },
        { QStringLiteral("B"), { QStringLiteral("ReaderFee"), 7 } },
        { QStringLiteral("C"), { QStringLiteral("HMORate"), 7 } },
        { QStringLiteral("D"), { QStringLiteral("HMOReaderFee"), 7 } },
    };
    if (const auto family = families.constFind(buildType); family != families.constEnd()) {
        QStringList sets { QStringLiteral("Classification = ?") };
        QVariantList binds { buildType };
        for (int i = 0; i < family->second; ++i) {
            sets.append(QStringLiteral("%1%2 = ?").arg(family->first, QChar(char16_t(u'A' + i))));
            binds.append(rates.at(i));
        }
        binds << revenueId << itemId;
        c.execute(
            QStringLiteral("UPDATE RADIOLOGY.tbBillExamListing SET %1 WHERE RevenueID = ? AND ItemID = ?")
                .arg(sets.join(QStringLiteral(", "))),
            binds);
    }

    // The hospital master's exam table holds the item too, where the code searches find it.
    const SectionTable t = sectionTable(c, revenueId);
    const QVariantList row = sectionRowBinds(t, itemId, revenueId);
    if (c.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(t.key, t.table, sectionRow(t)), row)
            .isEmpty()) {
        c.execute(t.shared
                ? QStringLiteral("INSERT INTO %1 (OtherRevenueID, OtherSectionID, OpenQuantity, isSupply) "
                                 "VALUES (?, ?, '0', '0')")
                      .arg(t.table)
                : QStringLiteral("INSERT INTO %1 (%2, OpenQuantity, isSupply) VALUES (?, '0', '0')")
                      .arg(t.table, t.key),
            row);
    }
    c.execute(QStringLiteral("UPDATE %1 SET Description = ? WHERE %2").arg(t.table, sectionRow(t)),
        QVariantList { name } + row);
    if (!t.shared && buildType == QLatin1String("A")) {
        QStringList sets;
        QVariantList binds;
        for (int i = 0; i < 8; ++i) {
            sets.append(QStringLiteral("Rate%1 = ?").arg(QChar(char16_t(u'A' + i))));
            binds.append(rates.at(i));
        }
        sets.append(QStringLiteral("Classification = ?"));
        binds.append(buildType);
        c.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(t.table, sets.join(QStringLiteral(", ")), sectionRow(t)),
            binds + row);
    }
    return oneValue(QStringLiteral("ItemID"), itemId);
}

// Mode '0' lists an exam's supplies, '1' adds one, '2' removes them all.
Rows saveBuildSupplies(const SqlConnection &c, const QStringList &args)
{
    const QString mode = key(args.at(0)).trimmed();
    const QString revenueId = key(args.at(1));
    const QString itemId = key(args.at(2));
    if (mode == QLatin1String("0")) {
        return c.query(
            QStringLiteral("SELECT SupplyRevenueID AS RevenueID, SupplyCode AS ItemID, ItemDesc, Quantity, "
                           "Location, InventoryCode, ItemID AS ExamCode FROM RADIOLOGY.tbRadioExamSupplies "
                           "WHERE RevenueID = ? AND ItemID = ? ORDER BY LineID"),
            { revenueId, itemId });
    }
    if (mode == QLatin1String("2")) {
        c.execute(
            QStringLiteral("DELETE FROM RADIOLOGY.tbRadioExamSupplies WHERE RevenueID = ? AND ItemID = ?"),
            { revenueId, itemId });
        return {};
    }
    if (mode == QLatin1String("1")) {
        bool whole = false;
        const int quantity = args.at(6).trimmed().toInt(&whole);
        if (!whole)
            throw DbError(QStringLiteral("A supply's quantity is a whole number: %1").arg(args.at(6)));
        c.execute(
            QStringLiteral("INSERT INTO RADIOLOGY.tbRadioExamSupplies (RevenueID, ItemID, SupplyRevenueID, "
                           "SupplyCode, ItemDesc, Quantity, Location, InventoryCode) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            { revenueId, itemId, key(args.at(3)), key(args.at(4)), args.at(5), quantity, key(args.at(7)),
                key(args.at(8)) });
        return {};
    }
    throw DbError(QStringLiteral("Radio_SaveBuildSupplies has no mode %1").arg(mode));
}

// Mode '2': the item's default film (none when the code is empty) and where it is drawn from.
Rows buildInvDefaultFilm(const SqlConnection &c, const QStringList &args)
{
    const QString mode = key(args.at(0)).trimmed();
    if (mode != QLatin1String("2"))
        throw DbError(QStringLiteral("Radiology_BuildInvDefaultFilm has no mode %1").arg(mode));
    const QString film = args.at(1).trimmed();
    const QString itemId = key(args.at(2));
    const QString revenueId = key(args.at(3));
    c.execute(QStringLiteral("DELETE FROM RADIOLOGY.tbInvDefaultFilm WHERE DepartmentID = ? AND ItemID = ?"),
        { revenueId, itemId });
    if (!film.isEmpty()) {
        c.execute(QStringLiteral("INSERT INTO RADIOLOGY.tbInvDefaultFilm (ItemID, FilmCode, DepartmentID, "
                                 "RevenueID, InventoryCode, LocationID) VALUES (?, ?, ?, ?, ?, ?)"),
            { itemId, film, revenueId, key(args.at(4)), key(args.at(5)), key(args.at(6)) });
    }
    return {};
}

// The report sections exams are filed under. Mode '1' the section of that exact code, mode '0'
// the pick list (name, code) of the sections in use whose code starts with the text or whose
// name holds it.
Rows searchReportSections(const SqlConnection &c, const QStringList &args)
{
    const QString mode = key(args.at(0)).trimmed();
    const QString text = args.at(1).trimmed().toUpper();
    if (mode == QLatin1String("1")) {
        return c.query(QStringLiteral("SELECT RadioSectionID AS SectionID, RadioSection AS SectionName "
                                      "FROM RADIOLOGY.tbRadioSection WHERE UPPER(RadioSectionID) = ?"),
            { text });
    }
    return c.query(QStringLiteral("SELECT RadioSection AS SectionName, RadioSectionID AS SectionID "
                                  "FROM RADIOLOGY.tbRadioSection WHERE COALESCE(Status, 'A') <> 'I' "
                                  "AND (UPPER(RadioSectionID) LIKE ? OR UPPER(RadioSection) LIKE ?) "
                                  "ORDER BY RadioSection"),
        { SqlText::likeLiteral(text) + QLatin1Char('%'),
            QLatin1Char('%') + SqlText::likeLiteral(text) + QLatin1Char('%') });
}

} // namespace

PROCEDURE_GROUP(radiology, ExamMaster)
{
    add(QStringLiteral("RADIOLOGY..spRadio_ViewExams"), 3, viewExams, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("Radiology..spRadio_SearchExamSub"), 3, searchExamSub, ProcRegistry::Access::ReadOnly);
    add(QStringLiteral("RADIOLOGY..spRadio_SaveExamBuild"), 17, saveExamBuild);
    add(QStringLiteral("Radiology..Radio_SaveBuildSupplies"), 9, saveBuildSupplies,
        ProcRegistry::Access::ReadWrite, { 0, { QStringLiteral("0") } });
    add(QStringLiteral("Radiology..Radiology_BuildInvDefaultFilm"), 7, buildInvDefaultFilm);
    add(QStringLiteral("RADIOLOGY..spRadio_SearchReportSections"), 2, searchReportSections,
        ProcRegistry::Access::ReadOnly);
}

} // namespace HospitalDb::Procs
