#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

#include "UserRights.h"

class CurrentUser;
class ListDrugs;
class DrugSearch;
class RadioSearch;
class ICDSearch;
class UserCheck;
class PatientSearch;
class CodeSearch;
class clsLoadExam;

// The program-wide state that every window reads: the current user, the current department,
// the settings mirrors and the installation settings. One instance; tests reset it between cases.
struct Globals
{
    Globals();
    ~Globals();
    Globals(Globals &&) noexcept;
    Globals &operator=(Globals &&) noexcept;

    static constexpr int MaxDepartments = 20;

    // Current user and the components created at start-up.
    std::unique_ptr<CurrentUser> gCurrentUser;
    std::unique_ptr<ListDrugs> gListDrugs;
    std::unique_ptr<DrugSearch> gDrugSearch;
    std::unique_ptr<RadioSearch> gRadioSearch;
    std::unique_ptr<ICDSearch> gICDSearch;
    std::unique_ptr<UserCheck> gUserCheck;
    std::unique_ptr<PatientSearch> gPatientSearch;
    std::unique_ptr<CodeSearch> gCodeSearch;
    bool gLoadingRadioSearch = false;

    QString gLogUserCode;
    QString gWindowsUserName;
    bool gEnableDefaultDepartment = false;
    bool gRightResultEntry = false;
    bool gRightCharging = false;
    bool gRightPrevResults = false;
    QString gUserDoctorID;
    QString gUserDoctorName;
    QString gUserEmployeeID;
    bool gAutoLoadPendingRequest = false;
    bool gSearchByExam = false;
    bool gProcessRequestByItem = false;
    QString gAutoClosePacs;
    QString gFromPendingList;
    QString gRequestDepartment; // the department of the ward request being charged
    bool gAppointmentAlert = false;
    QString gAppointmentMode; // how the appointment list opens: "SHOW" (today's) or "EDIT" (by name)
    bool gHolidayToday = false;
    QString gVerifiedEmployeeCode;
    UserRightFlags gUserRights;
    QString gCurrentChargeSlipNum;
    QDateTime gServerDateTime;

    // Institution record.
    QString gSiteCode;
    QString gCompanyName;
    QString gCompanyAddress;
    QString gCompanyLine3;
    QString gAllowWalkInEntry;
    bool gPrintCSlipCashOnRequest = false;
    QString gIdleLockMinutes = QStringLiteral("0");
    QString gPDAF = QStringLiteral("False");

    // Installation settings: the three lists and the globals they fill.
    QVector<qint16> gDAVSettingIDs;
    QStringList gDAVSettingNames;
    QStringList gDAVSettingValues;
    bool gEmailResults = false;
    bool gFileNumbersEnabled = false;
    bool gEmailDetailsButton = false;
    bool gManualPostingEnabled = false;
    bool gPEMEFilter = false;
    bool gDraftHistory = false;
    bool gQueueNumbers = false;
    QString gQueueNumberValue;
    bool gSameDepartmentOnly = false;
    bool gRequireNurseReason = false;
    bool gRequestPrintDetail = false;
    bool gDeptChargeSlipCounter = false;
    QString gEmailFooter;
    QString gEmailSender;
    bool gRequireExamDate = false;
    bool gRequireEmailCharge = false;
    bool gTrackResultOngoing = false;
    bool gShowPatientPhoto = false;
    bool gRateGForClassG = false;
    bool gUseProcedureDate = false;
    bool gShowFilmsReleased = false;

    // Department list: slots 0..19 hold slots 1..20 of the original.
    QStringList gDeptRevenueIDs;
    QStringList gDeptForms;
    QStringList gDeptGTypes;
    QStringList gDeptSectionNames;
    QStringList gDeptRefNumSuffixes;
    QStringList gDeptRequestTables;
    QStringList gDeptResultTables;
    bool gNoDepartment = false;

    // Current department.
    QString gRevenueID;
    // The department of the charge line or request at hand.
    QString gSelectedRevenueID;
    // The requests at hand: numbers joined by "|", exam codes joined by " | " and exam names
    // joined by " / " (the last request search's, or the request opened from a list).
    QString gSelectedRequestNums;
    QString gSelectedExamIDs;
    QString gSelectedExams;
    QString gListedRevenueID;
    QString gSectionForm;
    QString gSectionGType;
    QString gSectionName;
    QString gRefNumSuffix;
    QString gRequestTableName;
    QString gResultTableName;

    // Department settings mirrors.
    bool gBonziEnabled = false;
    bool gMerlinEnabled = false;
    bool gDictation = false;
    bool gResultUpdateOnlyByRadiologist = false;
    bool gVerifyByFingerPrint = false;
    bool gVerifyByPassword = false;
    bool gResultDLL = false;
    bool gResultFormatted = false;
    bool gImagingReason = false;
    bool gAddNurseRequests = false;
    bool gCompanyRates = false;
    bool gOPDRequestForm = false;
    bool gCashRequestForm = false;
    bool gUnifiedSections = false;
    bool gAdmRequestForm = false;
    bool gAutoPrintForms = false;
    bool gMultipleFormat = false;
    bool gSelectFormat = false;
    bool gFilmEnabled = false;
    bool gFilmStockCard = false;
    bool gParvisaIn = false;
    bool gParvisaOut = false;
    bool gParvisaCash = false;
    bool gERIn = false;
    bool gEROut = false;
    bool gERCash = false;
    bool gOutsideDoctors = false;
    bool gColorScheme = false;
    bool gWalkIn = false;
    bool gClientForm = false;
    bool gLoginIDRequired = false;
    QString gHMOFileNum;
    QString gCashFileNum;
    QString gParvisaFileNum;
    QString gResultEdit;
    bool gBGImage = false;
    bool gItemPF = false;
    bool gItemReader = false;
    bool gZeroSupply = false;
    bool gReasonEdit = false;
    bool gEditResultSameUser = false;
    bool gDraftBySameUser = false;
    bool gCancelRequestBy = false;
    QString gCancelRequestByStatus;
    bool gEvaluCashBaseWalkIn = false;
    bool gEvaluCashBaseOPD = false;
    bool gEvaluCashBaseIPD = false;
    QString gPACSProvider;
    bool gPacsEnabled = false;
    bool gAllowOPDRequest = false;
    bool gAllowPrepaidRequest = false;
    // Mark-up exemptions refreshed by the setup window's save.
    bool gExStat = false;
    bool gExPortable = false;
    bool gExBeyond = false;
    bool gExER = false;
    bool gExHoliday = false;
    bool gEnableRadioPF = false;
    bool gDiscountEnabled = false;
    QString gCashBasis;

    // The list grids' sorting: the column last sorted and its order (1 ascending, 2 descending);
    // a program starts as if column 0 had been sorted, order 0.
    qint16 gSortColumn = 0;
    int gSortOrder = 0;
    // The charity-programme check of patient classes; never switched on by the program.
    bool gCharityCheckEnabled = false;
    // The exam master record shared by the lookups, made on first use.
    std::unique_ptr<clsLoadExam> gLoadExam;

    // Per-section slip numbers issued by one save in unified mode.
    QString gSlipNumXRay;
    QString gSlipNumCT;
    QString gSlipNumUltra;
    QString gSlipNumMRI;
    QString gSlipNumMammo;
    QString gSlipNumOBUltra;
    QString gSlipNumNuclear;
};

// The one instance.
Globals &G();
// Back to the state of a program that has just started: between tests, and at the end of a
// program while its application still exists, so that the connection closes before Qt's
// registry of connections is gone (the one instance is a static, destroyed after it).
void resetGlobals();
