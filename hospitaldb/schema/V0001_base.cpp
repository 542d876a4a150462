/*
 * Builds version 1 of the schema through a SchemaWriter made from the connection it is given.
 * V0001_base runs five helpers, one per group of tables, and they hand the writer a table name,
 * its column text, its key and its indexes; an empty {} in the third place means no key. The last
 * group goes through sections() and makes four tables for each section, reusing the column texts
 * of the two tables that serve all sections. Later steps add columns to some of these tables, so
 * the final shape of a table is the sum of the steps.
 */
#include "SchemaSteps.h"

#include "SchemaWriter.h"
#include "Sections.h"
#include "SetupRow.h"
#include "SqlConnection.h"

// The first schema: departments, users, master files, patients and the request tables of every
// section.
namespace HospitalDb::SchemaSteps {
namespace {

// One text for the shared request table and the request table of each section, so one SET list
// fits both: deleteWrongResult resets Status, ResultDate, VerifyDate, verifiedby, isReleased and
// isResultOngoing in the two with the same words. RequestNum is left out because the shared table
// and the section tables declare it differently. The text starts and ends without a comma; the
// code that joins it supplies the separator.
const QString RequestColumns = QStringLiteral(
    "RefNum TEXT, SlipNum TEXT, TransDate TEXT, ItemID TEXT, Description TEXT, RevenueID TEXT, HospNum TEXT, "
    "IdNum TEXT, LastName TEXT, FirstName TEXT, MiddleName TEXT, RoomID TEXT, RequestDoctorCode TEXT, "
    "BirthDate TEXT, Sex TEXT, Status TEXT, isReleased TEXT, isResultOngoing TEXT, VerifyDate TEXT, "
    "ResultDate TEXT, editedby TEXT, transcribedby TEXT, verifiedby TEXT, EmailResult TEXT, studyUID TEXT, "
    "CancelReason TEXT, SwFin TEXT");
const QStringList RequestIndexes { QStringLiteral("RefNum"), QStringLiteral("HospNum"),
    QStringLiteral("IdNum"), QStringLiteral("TransDate") };
const QString ResultColumns = QStringLiteral(
    "RequestNum INTEGER NOT NULL, RevenueID TEXT NOT NULL, EditCount INTEGER, InterpretationCode TEXT, "
    "Interpretation TEXT, RadCode TEXT, RadCode2 TEXT");

void createDepartmentTables(const SchemaWriter &w)
{
    // sectionTablesOf looks up a section's tables here by RevenueID and throws when there is no
    // row, so a result can be withdrawn only for a department listed here. The table names are
    // plain data in the row, not links the database checks.
    w.table(QStringLiteral("RADIOLOGY.tbRadiologyRevenues"),
        QStringLiteral("RevenueID TEXT NOT NULL, Form TEXT, Gtype TEXT, SectionName TEXT, RefNumSuffix TEXT, "
                       "RequestTableName TEXT, resultTableName TEXT, HistoryTableName TEXT, Active TEXT, "
                       "DeptNum INTEGER, ChargeSlipNum INTEGER"),
        QStringLiteral("RevenueID"), { QStringLiteral("DeptNum"), QStringLiteral("RefNumSuffix") });
    // The join puts the type between the names, and the text after %1 gives the last one its type:
    // A and B become "A TEXT, B TEXT". An empty list would leave a type with no name, so SetupRow
    // must supply at least one column.
    w.table(QStringLiteral("RADIOLOGY.tbRadioSetup"),
        QStringLiteral("RevenueID TEXT NOT NULL, %1 TEXT, UpdatedBy TEXT")
            .arg(SetupRow::columns().join(QStringLiteral(" TEXT, "))),
        QStringLiteral("RevenueID"));
    w.table(QStringLiteral("RADIOLOGY.tbRadioAccess"),
        QStringLiteral("WindowsUserName TEXT NOT NULL, ResultEntry TEXT, Charging TEXT, PrevResults TEXT"),
        QStringLiteral("WindowsUserName"));
    w.table(QStringLiteral("RADIOLOGY.tbrissettings"),
        QStringLiteral("SettingID INTEGER, SettingName TEXT, SettingValue TEXT"), {},
        { QStringLiteral("SettingID") });
    w.table(QStringLiteral("RADIOLOGY.tbRadioSection"),
        QStringLiteral("RadioSectionID TEXT NOT NULL, RadioSection TEXT, departmentID TEXT, Status TEXT"),
        QStringLiteral("RadioSectionID"));
    w.table(QStringLiteral("RADIOLOGY.tbRadBG"), QStringLiteral("BGID AUTOID, userid TEXT, BGImage BLOB"));
    w.table(
        QStringLiteral("RADIOLOGY.tblBatchLineCodes"), QStringLiteral("lineNumber INTEGER, lineCode TEXT"));
}

void createUserTables(const SchemaWriter &w)
{
    // The key is the pair, so one employee may have a row in each of several departments. The
    // separate index serves searches by department alone, which a key led by EmployeeID does not
    // help.
    w.table(QStringLiteral("PASSWORD.tbPasswordMain"),
        QStringLiteral("EmployeeID TEXT NOT NULL, LastName TEXT, FirstName TEXT, MiddleName TEXT, "
                       "OriginalDepartment INTEGER NOT NULL"),
        QStringLiteral("EmployeeID, OriginalDepartment"), { QStringLiteral("OriginalDepartment") });
    w.table(QStringLiteral("PASSWORD.tbUserAccount"),
        QStringLiteral("EmployeeID TEXT NOT NULL, PasswordHash TEXT, EmployeeName TEXT, Initial TEXT, "
                       "SystemSettings TEXT, RightLetters TEXT, Active TEXT"),
        QStringLiteral("EmployeeID"));
    // Keyed by employee alone, so there is one RadioSectionID and one EmployeeRights value for
    // each, while tbRadioDumpUserRights below has no key and takes many rows per employee.
    w.table(QStringLiteral("RADIOLOGY.tbRadioUserRights"),
        QStringLiteral("EmployeeID TEXT NOT NULL, RadioSectionID TEXT, EmployeeRights TEXT"),
        QStringLiteral("EmployeeID"));
    w.table(QStringLiteral("RADIOLOGY.tbRadioDumpUserRights"),
        QStringLiteral("EmployeeID TEXT NOT NULL, RightsID TEXT"), {}, { QStringLiteral("EmployeeID") });
    w.table(QStringLiteral("RADIOLOGY.tbRadioUserSettings"),
        QStringLiteral("ItemID INTEGER NOT NULL, Description TEXT, Status TEXT"), QStringLiteral("ItemID"));
    w.table(QStringLiteral("RADIOLOGY.tbRadiology_UserLogin"),
        QStringLiteral("LogSequence AUTOID, EmployeeID TEXT, LogInDate TEXT, LogOutDate TEXT, Remarks TEXT, "
                       "LogInfo TEXT"),
        {}, { QStringLiteral("EmployeeID, LogOutDate"), QStringLiteral("LogInDate") });
    w.table(QStringLiteral("BUILD_FILE.tbBuildUserUpdateLog"),
        QStringLiteral("LogID AUTOID, EmployeeID TEXT, Form TEXT, Activity TEXT, LogDate TEXT"), {},
        { QStringLiteral("EmployeeID"), QStringLiteral("LogDate") });
}

void createMasterFileTables(const SchemaWriter &w)
{
    w.table(QStringLiteral("PATIENT_DATA.tbHospitalInfo"),
        QStringLiteral("ClientName TEXT, Company TEXT, Address1 TEXT, IsAllowWalkInEntry TEXT, "
                       "enableDAVPrintCSlipCashOnRequest TEXT, DAVIdleTimeLock TEXT, PDAF TEXT, "
                       "isDAVUpdateAvail TEXT, OPDPassword TEXT"));
    w.table(QStringLiteral("BUILD_FILE.tbCoRevenueCode"),
        QStringLiteral("RevenueID TEXT NOT NULL, ItemName TEXT, DepartmentCode TEXT, LocationID TEXT, "
                       "RecordStatus TEXT, risactive TEXT, StockCardRevenueID TEXT, XRActive TEXT, "
                       "CTActive TEXT, USActive TEXT, MRIActive TEXT, MAMMOActive TEXT, OBActive TEXT, "
                       "NUCActive TEXT"),
        QStringLiteral("RevenueID"), { QStringLiteral("DepartmentCode") });
    w.table(QStringLiteral("BUILD_FILE.tbcoHolidays"),
        QStringLiteral("HolidayDate TEXT, HolidayName TEXT, isFixed TEXT"), {},
        { QStringLiteral("HolidayDate") });
    w.table(QStringLiteral("BUILD_FILE.tbCoDoctor"),
        QStringLiteral("DoctorID TEXT NOT NULL, userid TEXT, Radiologist TEXT, Title TEXT, LastName TEXT, "
                       "FirstName TEXT, MiddleName TEXT"),
        QStringLiteral("DoctorID"), { QStringLiteral("userid"), QStringLiteral("LastName") });
    w.table(QStringLiteral("BUILD_FILE.tbCoRoom"), QStringLiteral("RoomID TEXT NOT NULL, RoomClassID TEXT"),
        QStringLiteral("RoomID"));
    // Each lettered call supplies a run of MONEY columns, from its first letter to its last, so
    // 'A' to 'I' gives nine rates and 'A' to 'E' five fees. The outer join puts the commas between
    // the runs. An item is known by RevenueID and ItemID together; the same ItemID may occur under
    // another RevenueID, and its own index finds it without the department.
    w.table(QStringLiteral("RADIOLOGY.tbBillExamListing"),
        QStringList { QStringLiteral("RevenueID TEXT NOT NULL, ItemID TEXT NOT NULL, Description TEXT"),
            lettered(QStringLiteral("Rate"), 'A', 'I', QStringLiteral("MONEY")),
            lettered(QStringLiteral("ReaderFee"), 'A', 'G', QStringLiteral("MONEY")),
            lettered(QStringLiteral("HMOReaderFee"), 'A', 'G', QStringLiteral("MONEY")),
            lettered(QStringLiteral("ProfFee"), 'A', 'E', QStringLiteral("MONEY")),
            lettered(QStringLiteral("HMORate"), 'A', 'G', QStringLiteral("MONEY")),
            QStringLiteral("isFreeItem TEXT, ChargeCount INTEGER, isEmailCharge TEXT, "
                           "OpenQuantity TEXT, Classification TEXT, FixRate TEXT, FORMTYPE TEXT, "
                           "Gender TEXT") }
            .join(QStringLiteral(", ")),
        QStringLiteral("RevenueID, ItemID"), { QStringLiteral("ItemID"), QStringLiteral("Description") });
    w.table(QStringLiteral("RADIOLOGY.tbInvDefaultFilm"),
        QStringLiteral("ItemID TEXT, FilmCode TEXT, RevenueID TEXT"), {}, { QStringLiteral("ItemID") });
    w.table(QStringLiteral("RADIOLOGY.tbRadioMarkUpOptions"),
        QStringLiteral("DepartmentID TEXT, Markup TEXT, Operator TEXT"), {},
        { QStringLiteral("DepartmentID") });
    w.table(QStringLiteral("RADIOLOGY.tbInterpretationTempMaster"),
        QStringLiteral("code TEXT NOT NULL, Equipment TEXT"), QStringLiteral("code"));
}

void createPatientTables(const SchemaWriter &w)
{
    // searchRequestFileNum compares one number with all seven columns from XRayNum to NucNum, so
    // they must keep these names. A patient has one row, and so at most one number in each column.
    w.table(QStringLiteral("PATIENT_DATA.tbMaster"),
        QStringLiteral("HospNum TEXT NOT NULL, LastName TEXT, FirstName TEXT, MiddleName TEXT, Sex TEXT, "
                       "BirthDate TEXT, CivilStatus TEXT, TelNum TEXT, HouseStreet TEXT, Barangay TEXT, "
                       "ZipCode TEXT, Town TEXT, Province TEXT, MSSClassification TEXT, XRayNum TEXT, "
                       "UltraNum TEXT, CTNum TEXT, MRINum TEXT, MAMMONum TEXT, OBNum TEXT, NucNum TEXT"),
        QStringLiteral("HospNum"), { QStringLiteral("LastName, FirstName") });
    w.table(QStringLiteral("PATIENT_DATA.tbCashPatient"),
        QStringLiteral("HospNum TEXT NOT NULL, LastName TEXT, FirstName TEXT, MiddleName TEXT, Sex TEXT, "
                       "BirthDate TEXT"),
        QStringLiteral("HospNum"), { QStringLiteral("LastName, FirstName") });
    // Here and in tbPatient, IDNum is the key and HospNum only an index, so one HospNum may own
    // several rows.
    w.table(QStringLiteral("PATIENT_DATA.tbOutPatient"),
        QStringLiteral("IDNum TEXT NOT NULL, HospNum TEXT, DoctorID1 TEXT, OPDStatus TEXT, Latecharges TEXT, "
                       "Parvisa TEXT, PatientClass TEXT"),
        QStringLiteral("IDNum"), { QStringLiteral("HospNum") });
    w.table(QStringLiteral("PATIENT_DATA.tbPatient"),
        QStringLiteral("IDNum TEXT NOT NULL, HospNum TEXT, AttendingDR1 TEXT, RoomID TEXT, StationID TEXT, "
                       "Latecharges TEXT, PatientClass TEXT"),
        QStringLiteral("IDNum"), { QStringLiteral("HospNum") });
    w.table(QStringLiteral("PATIENT_DATA.tbPatient2"),
        QStringLiteral("IDNum TEXT NOT NULL, OkeyXray TEXT, OkeyCT TEXT, OkeyUltra TEXT, OkeyMRI TEXT, "
                       "OkeyMM TEXT, OkeyOB TEXT, OkeyNu TEXT, OkeyPH TEXT, AskCashbasis TEXT, "
                       "AdmissionTypeID TEXT"),
        QStringLiteral("IDNum"));
    w.table(QStringLiteral("BILLING.tbCashAssessment"),
        QStringLiteral("AssessID AUTOID, refnum TEXT, HospNum TEXT, Name TEXT, TransDate TEXT, "
                       "DepartmentID TEXT, RevenueID TEXT, ItemID TEXT, ORNumber TEXT, RecordStatus TEXT"),
        {}, { QStringLiteral("refnum"), QStringLiteral("HospNum"), QStringLiteral("TransDate") });
}

void createRequestTables(const SchemaWriter &w)
{
    // The shared table hands out request numbers; a section's table keeps the same number.
    w.table(QStringLiteral("RADIOLOGY.tbRadiologyRequests"),
        QStringLiteral("RequestNum AUTOID, ") + RequestColumns, {},
        RequestIndexes + QStringList { QStringLiteral("SlipNum"), QStringLiteral("RevenueID, Status") });
    // This table serves all departments, so RevenueID is part of the key, and deleteWrongResult
    // names both columns to find the row. A section's own result table is keyed by RequestNum
    // alone.
    w.table(QStringLiteral("RADIOLOGY.tbRadiologyResults"), ResultColumns,
        QStringLiteral("RequestNum, RevenueID"));

    // The names come from the Section entries, so this step follows the list as it stands when it
    // runs. A section added later needs a step of its own for databases already past version 1.
    for (const Section &s : sections()) {
        QString request = QStringLiteral("RequestNum INTEGER NOT NULL, Code TEXT, ") + RequestColumns;
        // SwFin is already in RequestColumns, and a column named twice would make the table's
        // creation fail. The comparison ignores case because SQL does so for unquoted names:
        // "swfin" adds nothing, while "Done" adds ", Done TEXT". Any other status column must have
        // a name that RequestColumns lacks.
        if (s.requestStatusColumn.compare(QLatin1String("SwFin"), Qt::CaseInsensitive) != 0)
            request += QStringLiteral(", %1 TEXT").arg(s.requestStatusColumn);
        w.table(QStringLiteral("RADIOLOGY.") + s.requestTable, request, QStringLiteral("RequestNum"),
            RequestIndexes);
        // V0002 and V0003 go through the same sections and add VerifyByID, HospNum and isReleased
        // to this table.
        w.table(QStringLiteral("RADIOLOGY.") + s.resultTable,
            ResultColumns + QStringLiteral(", Verifier1 TEXT, Verifier2 TEXT"), QStringLiteral("RequestNum"));
        w.table(QStringLiteral("RADIOLOGY.") + s.slipTable, s.slipColumn + QStringLiteral(" INTEGER"));
        w.table(QStringLiteral("RADIOLOGY.") + s.interpretationTable,
            QStringLiteral("code TEXT NOT NULL, equipment TEXT"), QStringLiteral("code"));
    }
}

} // namespace

// Stands outside the unnamed namespace because the generated step list must reach it by name. The
// column texts declare no foreign keys, so none of the five groups needs another to exist first.
void V0001_base(const SqlConnection &c)
{
    const SchemaWriter w(c);
    createDepartmentTables(w);
    createUserTables(w);
    createMasterFileTables(w);
    createPatientTables(w);
    createRequestTables(w);
}

} // namespace HospitalDb::SchemaSteps
