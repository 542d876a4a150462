#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <utility>

// The forms printed after an out-patient request is saved with Save/Print: the charge slip and
// the request form, or at the client site its cost-centre slip and its own request form. Each
// is printed straight to the printer or shown in the report viewer as the department's print
// settings say, under the charge-slip number of the save.
class RequestForms
{
public:
    // The saved request, as the window's boxes hold it.
    struct Request
    {
        QString slipNumber;
        QString idNum; // txtOPDNo
        QString hospNum; // txtHospNo
        QString roomNo; // txtRoomNo
        QString doctor; // txtDoctor
        QString age; // txtAge
        QString lastName; // txtSname
        QString firstName; // txtFname
        QString middleName; // txtMname
        QString requestingNurse; // employee code of the nurse whose request opened the window
        bool nursingRequest = false;
        QString actingUser; // the authorising administrator, or the logged-in user
    };

    // The client site that prints its own set of forms.
    static const QString ClientSite;
    // Where the institution's tax identification number printed on the cost-centre slip is set:
    // application KORVANRADIOLOGY, section REPORTS, key TaxIdNumber.
    static QString taxIdNumber();

    // The client forms when the department prints them, else the charge slip and request form.
    static void Print(const Request &r);
    // ChargeSlip_NewFormat.rpt, then RadioConsultationCharged.rpt when the department prints
    // request forms: to the printer with auto-printing on, else one after the other in the viewer.
    static void PrintRequestForms(const Request &r);
    // The in-patient set: RadioConsultationCharged.rpt when the request came from the ward or the
    // department prints admission request forms, then ChargeSlip_NewFormat.rpt; each to the
    // printer with auto-printing on, else in the viewer.
    static void PrintInPatientForms(const Request &r);
    // The late charge's set: ChargeSlip_NewFormat.rpt, then RadioConsultationCharged.rpt with
    // the five institution parameters when the department prints request forms; to the printer
    // with auto-printing on (the patient's photo on the form where the workstation prints it),
    // else one after the other in the viewer.
    static void PrintLateChargeForms(const Request &r);
    // At the client site only: the cost-centre slip, then RadioConsultation_Version2.rpt when the
    // department prints request forms.
    static void PrintClientForms(const Request &r);
    // Shows ChargeSlip.rpt (the shipped file, never a customised copy) in the report viewer.
    // Errors of the template or the database reach the caller.
    static void PrintCostCenterSlip(const Request &r);
    // Shows ChargeSlip.rpt under the caption "Charge Slip " + the slip number, each parameter field
    // taking the value of its upper-cased name (a field not named keeps its value).
    static void ShowCostCenterSlip(
        const QString &slipNumber, const QList<std::pair<QString, QVariant>> &values);

    // The parameters of each form, in the template's order (the cost-centre slip's by name).
    static QVariantList chargeSlipParameters(const Request &r);
    static QVariantList requestFormParameters(const Request &r, bool upperCaseIssuer = true);
    static QVariantList clientRequestFormParameters(const Request &r);
    static QVariantList lateChargeFormParameters(const Request &r);
    static QList<std::pair<QString, QVariant>> costCenterParameters(const Request &r);

    // True when no request carries the slip number yet (the number trimmed, compared exactly).
    static bool CheckChargeSlip(const QString &slipNumber);
};
