#pragma once

#include "RadioSearch.h"

#include <QString>
#include <QStringList>

// What the out-patient request window is handed when the clerk picks a registered out-patient
// with F5: its properties and the header boxes, by the window's names.
struct OutPatientHandOver
{
    // properties
    QString IdNum;
    QString HospNum;
    QString Account;
    QString CompanyClassID;

    // header boxes
    QString txtHospNo;
    QString txtOPDNo;
    QString txtSname;
    QString txtFname;
    QString txtMname;
    QString txtRoomNo;
    QString txtBirth;
    QString txtAge;
    QString txtAccountName;
    QString txtAccountNum;
    QString txtAccount;
    QString lblAccountName; // its caption
    QString txtPhilhealth;
    int optSex = 1; // 0 male, 1 female
    QString txtGender;
    int optCivil = 1; // index of the civil status option
    QString txtCivil;
    QString txtHouse;
    QString txtBarangay;
    QString txtTown;
    QString txtDoctorID;
    QString txtDoctor;
    QString txtFileNumber;
    QString txtAgeSex;
    QString txtAddress;
};

// The out-patient pick behind F5: the registered out-patient search, the refusal of a patient
// whose bill was closed today, and the values the request window is filled from.
class OutPatientPick
{
public:
    enum class Outcome {
        Picked, // the hand-over is filled; show the window
        Cancelled, // nothing was picked
        ClosedBill, // refused with the closed-bill message
        Failed, // an error was shown
    };

    // The civil-status options of the request window, by index.
    static const QStringList CivilStatuses;
    // The parts that hold text, trimmed, joined by the separator: an empty town leaves no lone
    // comma.
    static QString joinPresent(const QStringList &parts, const QString &separator);
    // A stored date ("1990-11-21 00:00:00") as the program shows dates (11/21/1990); other text
    // as it is.
    static QString shownDate(const QString &stored);

    // Runs the pick. `doctorIdInWindow` is what the window's requesting-doctor box holds before
    // the hand-over. Shows the closed-bill message or the error message itself.
    static Outcome Run(OutPatientHandOver &out, const QString &doctorIdInWindow = {});

    // Whether the billing date (month/day/year) is today's server date.
    static bool isClosedBill(const QString &billingDate, const QString &today);
    // The hand-over of a picked registration. A box with no doctor ("0" or empty) takes the visit's
    // doctor unless the department allows outside doctors. Throws RadError for a civil status beyond
    // the options or a failing lookup.
    static OutPatientHandOver handOver(const RadioSearching::Record &p, const QString &doctorIdInWindow = {});
};
