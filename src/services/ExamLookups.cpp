/*
 * Reads exam data and answers small questions about exams, sections and patients. LoadExam fills a
 * clsLoadExam object; SharedExam keeps one such object in Globals, and GetExamFixRate loads into
 * it, replacing what an earlier caller put there. The other lookups return their answer directly.
 * Several use G().gRevenueID, so the current department must be set before they are called.
 */
#include "ExamLookups.h"

#include "Departments.h"
#include "Globals.h"
#include "SqlConnection.h"

#include <QCoreApplication>
#include <QHash>

namespace {
double amount(const Rows &row, QStringView column)
{
    // Empty or non-numeric text gives 0, so a missing rate cannot be told from a rate of zero.
    return row.text(0, column).toDouble();
}

// The interpretation table a department code reads; codes are compared exactly.
QString InterpretationTable(const QString &departmentCode)
{
    static const QList<std::pair<QStringList, QString>> tables {
        { { QStringLiteral("US") }, QStringLiteral("tbULInterpretation") },
        { { QStringLiteral("XR") }, QStringLiteral("tbXRInterpretation") },
        { { QStringLiteral("CT") }, QStringLiteral("tbCTInterpretation") },
        { { QStringLiteral("MI"), QStringLiteral("MS"), QStringLiteral("RI"), QStringLiteral("MR") },
            QStringLiteral("tbMRIInterpretation") },
        { { QStringLiteral("MM"), QStringLiteral("MG") }, QStringLiteral("tbMMInterpretation") },
        { { QStringLiteral("WC"), QStringLiteral("PG"), QStringLiteral("O1"), QStringLiteral("WH") },
            QStringLiteral("tbOBInterpretation") },
        { { QStringLiteral("NU") }, QStringLiteral("tbNUInterpretation") },
    };
    // A code outside the table, such as a lower-case "ct", falls through to
    // tbInterpretationTempMaster. GetExamEquipment puts the name returned straight into SQL text,
    // so it must stay one of these fixed texts.
    for (const auto &[codes, table] : tables) {
        if (codes.contains(departmentCode))
            return table;
    }
    return QStringLiteral("tbInterpretationTempMaster");
}
} // namespace

void clsLoadExam::LoadExam(const QString &examCode)
{
    const Rows row = CurrentConnection().callProc(
        QStringLiteral("RADIOLOGY..spRadio_LoadExamEntry"), { G().gRevenueID, examCode });
    // Found must be tested before the other fields are used: for an unknown exam just Found and
    // m_fixRate change, and the rest still describes the exam loaded before.
    Found = !row.isEmpty();
    if (!Found) {
        m_fixRate = false;
        return;
    }
    ExamID = row.text(0, u"ExamID");
    Exam = row.text(0, u"Exam");
    SectionID = row.text(0, u"SectionID");
    Section = row.text(0, u"Section");
    RateA = amount(row, u"RateA");
    RateB = amount(row, u"RateB");
    RateC = amount(row, u"RateC");
    RateD = amount(row, u"RateD");
    RateE = amount(row, u"RateE");
    Status = row.text(0, u"Status");
    // A null Classification becomes "A", while an empty one is kept as it is.
    Classification = row.isNull(0, u"Classification") ? QStringLiteral("A") : row.text(0, u"Classification");
    // Anything but "N" counts as a fixed rate, empty text included.
    m_fixRate = row.text(0, u"FixRate") != QLatin1String("N");
    ReportGroup = row.text(0, u"ReportGroup");
    ReportGroupName = row.text(0, u"ReportGroupName");
}

void clsLoadExam::LoadExam_OtherDEtails(const QString &examCode, const QString &revenueID)
{
    const Rows row = CurrentConnection().query(
        QStringLiteral("SELECT FORMTYPE FROM RADIOLOGY.tbBillExamListing WHERE RevenueID = ? AND ItemID = ?"),
        { revenueID, examCode });
    // Without a row ResultCode keeps its value, possibly that of another exam.
    if (!row.isEmpty())
        ResultCode = row.text(0, u"FORMTYPE");
}

bool clsLoadExam::ISExamFixRate(const QString &revenueID, const QString &itemID)
{
    static const QHash<QString, std::pair<QString, QString>> sectionTables {
        { QStringLiteral("CT"), { QStringLiteral("BUILD_FILE.tbCoCTExam"), QStringLiteral("CTExamID") } },
        { QStringLiteral("XR"), { QStringLiteral("BUILD_FILE.tbCoXRayExam"), QStringLiteral("XRayExamID") } },
        { QStringLiteral("US"),
            { QStringLiteral("BUILD_FILE.tbCoUltraExam"), QStringLiteral("UltraExamID") } },
        { QStringLiteral("NU"), { QStringLiteral("BUILD_FILE.tbCoNucExam"), QStringLiteral("NucExamID") } },
    };
    // Pending events run here and again before the return, so their handlers may change program
    // state during this call; G().gRevenueID is read after the first round.
    QCoreApplication::processEvents();
    const auto table = sectionTables.constFind(revenueID);
    // CT, XR, US and NU have their own exam tables and key columns; for another revenueID the
    // general listing is read under G().gRevenueID.
    const Rows row = table != sectionTables.constEnd()
        ? CurrentConnection().query(
            QStringLiteral("SELECT COALESCE(FixRate, '') AS FixRate FROM %1 WHERE %2 = ?")
                .arg(table->first, table->second),
            { itemID })
        : CurrentConnection().query(
            QStringLiteral("SELECT COALESCE(FixRate, '') AS FixRate "
                           "FROM RADIOLOGY.tbBillExamListing WHERE ItemID = ? AND RevenueID = ?"),
            { itemID, G().gRevenueID });
    // A missing row counts as fixed here, while LoadExam sets m_fixRate to false for an unknown
    // exam.
    const bool fixed = row.isEmpty() || row.text(0, u"FixRate") != QLatin1String("N");
    QCoreApplication::processEvents();
    return fixed;
}

namespace ModFunc {

clsLoadExam &SharedExam()
{
    // Created on first use and owned by Globals; the reference returned is good only while
    // gLoadExam holds that object.
    std::unique_ptr<clsLoadExam> &exam = G().gLoadExam;
    if (!exam)
        exam = std::make_unique<clsLoadExam>();
    return *exam;
}

bool GetExamFixRate(const QString &examCode, const QString &)
{
    // The second parameter is ignored: LoadExam looks under the current department.
    SharedExam().LoadExam(examCode);
    return SharedExam().FixRate();
}

bool CheckSectionID(const QString &examCode)
{
    const Rows row
        = CurrentConnection().callProc(QStringLiteral("Radiology..spRadio_CheckSectionID"), { examCode });
    return !row.isEmpty() && row.text(0, u"SectionID") == QLatin1String("H");
}

QString SearchFileNumber(const QString &hospNum)
{
    return CurrentConnection()
        .callProc(QStringLiteral("Radiology..spRadio_SearchFileNum"),
            { G().gRevenueID, QStringLiteral("2"), hospNum })
        .first(u"FileNum");
}

QString GetExecutivePackage(const QString &admissionNum)
{
    return CurrentConnection()
        .callProc(QStringLiteral("Build_File..sp_Build_GetExecutivePackage"), { admissionNum })
        .first(u"Package");
}

QString GetExamEquipment(const QString &interpretationCode, const QString &departmentCode)
{
    const QString sql = QStringLiteral("SELECT Equipment FROM RADIOLOGY.%1 WHERE code = ?")
                            .arg(InterpretationTable(departmentCode));
    return CurrentConnection().query(sql, { interpretationCode }).first(u"Equipment");
}

bool LoadPendingRequestPatient(const QString &admissionNum)
{
    // Just the presence of a row counts. The arguments go by position, admission number first,
    // whereas SearchFileNumber passes the RevenueID first.
    return !CurrentConnection()
                .callProc(QStringLiteral("RADIOLOGY..spRadio_PendingRequestPatient"),
                    { admissionNum, G().gRevenueID })
                .isEmpty();
}

} // namespace ModFunc
