#pragma once

#include <QString>

// Small services several windows share: a holder for one patient's particulars, the inventory
// type of a stock location, a health-service exam's reader rate and the mark that says who has
// a request open for result entry.
class clsFunction
{
public:
    // The professional fee of a health-service exam for the class letter (A to E; another letter
    // reads class A). Only the revenue code "HS" has such fees; any other code reads 0.
    double ReaderRate(const QString &strGrevenueid, const QString &strCode, const QString &strClassID) const;

    // A central-supply line of a request on the item's stock card, at the server's time.
    void Save_StockPharmaCSRItem(const QString &strHospnum, const QString &strIdNum, const QString &strItemID,
        const QString &strRefNum, double dblQuantity, double dblAmount, const QString &strRequestedByID,
        const QString &strLocationID, const QString &strRoomID, const QString &strRequestnum,
        const QString &strHRevenueID) const;
    // An item of a cardiology request. A failure is shown to the user, not passed on.
    void SaveRequestItems(const QString &strRequestnum, const QString &strHospnum, const QString &strIdNum,
        const QString &strTransDate, const QString &strItemID, double dblQuantity, double dblAmount,
        const QString &strRefNum, const QString &strNurseRequest, const QString &strDoctorsID,
        const QString &strRoomID, const QString &strLocationID, const QString &strRevenueID) const;

    // Loads the patient whose hospital or registration number is `searchText`; when none has
    // requests in the current department, lets the user pick one in the previous-patients pick
    // list `frmListPrevPatients` (the search text becomes the picked registration number) and
    // tries again. False when the user cancels the pick list, or when the list is not part of
    // the program.
    bool GetPatient(const QString &patientType, QString &searchText);

    // Appends a remark to the user's open log-in row; failures are ignored, as a trail entry must
    // never stop the action it records (ActivityLog.cpp).
    static void Update_LogFile(const QString &userCode, const QString &remark);

    QString HospNum;
    QString AccountNum;
    QString IdNum;
    QString RoomID;
    QString FullName;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString RequestDoctor;
    QString Age;
    QString SRoomClass() const { return {}; }

    // Empty text when the location has no row.
    QString Get_InventoryType(const QString &locationID) const;
    // Sets the mark to the logged-in user when `mark` is that user's employee code and clears it
    // otherwise, on the request table of the department `revenueID`.
    void UpdateRequestAsOngoingResult(const QString &requestNum, const QString &hospNum,
        const QString &revenueID, const QString &mark) const;
    // The employee code when that user holds the request's mark, otherwise "N".
    QString isRequestOngoing(const QString &requestNum, const QString &hospNum, const QString &revenueID,
        const QString &employeeCode) const;
};

// The request table of a department, checked before it goes into SQL text; throws RadError for
// an unknown department.
QString RequestTableOf(const QString &revenueID);

// The shared instances, created on first use.
clsFunction &gFunction();
clsFunction &gPatientHolder();
