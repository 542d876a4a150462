/*
 * Fills the program's globals from two database tables. The institution read sets the company's
 * details and a few switches, and turns a RadError into a message box. The settings read goes
 * through three parallel lists, which GetDAVSetting searches by id, and its errors pass to the
 * caller. LoadDAVSettings reloads those lists before it maps ids to globals, so a lookup by id
 * needs a load first.
 */
#include "Installation.h"

#include "Departments.h"
#include "Globals.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

namespace Installation {

void LoadInstitutionInfo()
{
    Globals &g = G();
    // Set before the read, so that these three hold usable values when the query fails, finds no
    // row or stops at a null. The idle lock takes "0" minutes as no idle time.
    g.gPrintCSlipCashOnRequest = false;
    g.gIdleLockMinutes = QStringLiteral("0");
    g.gPDAF = QStringLiteral("False");
    try {
        const Rows r = CurrentConnection().query(QStringLiteral(
            "SELECT ClientName, Company, Address1, IsAllowWalkInEntry,"
            " COALESCE(enableDAVPrintCSlipCashOnRequest,'0') AS enableDAVPrintCSlipCashOnRequest,"
            " COALESCE(DAVIdleTimeLock,'0') AS DAVIdleTimeLock,"
            " COALESCE(PDAF,'0') AS PDAF FROM PATIENT_DATA.tbHospitalInfo"));
        if (r.isEmpty())
            return;
        auto required = [&r](const char16_t *column) {
            if (r.isNull(0, column))
                throw ConversionError(QStringLiteral("Invalid use of Null"));
            return r.text(0, column);
        };
        // The assignments run in order: a null Address1 leaves the new company name in place,
        // while the site code and all below it keep what they held.
        g.gCompanyName = required(u"Company");
        g.gCompanyAddress = required(u"Address1");
        g.gSiteCode = required(u"ClientName");
        g.gAllowWalkInEntry = r.text(0, u"IsAllowWalkInEntry");
        g.gCompanyLine3.clear();
        g.gPrintCSlipCashOnRequest = Vb::CBool(r.text(0, u"enableDAVPrintCSlipCashOnRequest"));
        g.gIdleLockMinutes = r.text(0, u"DAVIdleTimeLock");
        g.gPDAF = r.text(0, u"PDAF");
    } catch (const RadError &e) {
        Ui::MsgBox(QStringLiteral("Institution Information not set. (") + e.description()
                + QStringLiteral(" LoadInstitutionInfo)"),
            Ui::Critical);
    }
}

void LoadDAVSettingsTable()
{
    Globals &g = G();
    const Rows r = CurrentConnection().query(QStringLiteral(
        "SELECT SettingID, SettingName, SettingValue FROM RADIOLOGY.tbrissettings ORDER BY SettingID ASC"));
    // Cleared only once the query has returned, so a query that throws leaves the earlier lists
    // whole.
    g.gDAVSettingIDs.clear();
    g.gDAVSettingNames.clear();
    g.gDAVSettingValues.clear();
    for (int i = 0; i < r.count(); ++i) {
        // Tested before the first append, so a null value adds no part of its row: an index must
        // mean the same setting in all three lists.
        if (r.isNull(i, u"SettingValue"))
            throw ConversionError(QStringLiteral("Invalid use of Null"));
        g.gDAVSettingIDs.append(Vb::CInt(r.text(i, u"SettingID")));
        g.gDAVSettingNames.append(r.text(i, u"SettingName"));
        g.gDAVSettingValues.append(r.text(i, u"SettingValue"));
    }
}

QString GetDAVSetting(qint16 id)
{
    const Globals &g = G();
    // For a repeated id the first row read wins.
    const qsizetype i = g.gDAVSettingIDs.indexOf(id);
    return i < 0 ? QString() : g.gDAVSettingValues.at(i);
}

void LoadDAVSettings()
{
    LoadDAVSettingsTable();
    Globals &g = G();
    // A value that is not a Boolean leaves its feature as it was.
    auto flag = [](qint16 id, bool &target) { target = Vb::toBool(GetDAVSetting(id), target); };
    flag(2, g.gEmailResults);
    flag(3, g.gFileNumbersEnabled);
    flag(4, g.gEmailDetailsButton);
    flag(6, g.gManualPostingEnabled);
    flag(7, g.gPEMEFilter);
    flag(9, g.gDraftHistory);
    flag(10, g.gQueueNumbers);
    flag(11, g.gSameDepartmentOnly);
    flag(12, g.gRequireNurseReason);
    flag(13, g.gRequestPrintDetail);
    flag(14, g.gDeptChargeSlipCounter);
    g.gQueueNumberValue = QStringLiteral("0");
    // Unlike the flags, these texts have no fallback: a missing id replaces the earlier footer or
    // sender with empty text.
    g.gEmailFooter = GetDAVSetting(17);
    g.gEmailSender = GetDAVSetting(18);
    flag(20, g.gRequireExamDate);
    flag(21, g.gRequireEmailCharge);
    flag(22, g.gTrackResultOngoing);
    flag(23, g.gShowPatientPhoto);
    flag(24, g.gRateGForClassG);
    flag(25, g.gUseProcedureDate);
    flag(26, g.gShowFilmsReleased);
}

} // namespace Installation
