/*
 * Copies a department's settings row into the program-wide Globals and reports which members it
 * fills. One static table pairs column names with Globals members; ApplySettingsRow walks it to
 * write values, and SettingsMirrorFlags and SettingsMirrorTexts walk it to list the members.
 * LoadDepartmentSettings reads, applies and then signals through ProgramEvents, so listeners see
 * the new values. LoadMarkupSettings reads the same row but takes just CashBasis, which is not in
 * the table.
 */
#include "DepartmentSettings.h"

#include "Departments.h"
#include "Globals.h"
#include "ProgramEvents.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Vb.h"

namespace {
// One settings column and the Globals member that receives it. One of flag and text must be set:
// applyMirror tests text first and otherwise writes through flag, so an entry with neither would
// dereference a null member pointer.
struct Mirror
{
    const char16_t *column;
    bool Globals::*flag = nullptr;
    QString Globals::*text = nullptr;
};

// The mirrored columns in the order the loaders read them.
const std::initializer_list<Mirror> &mirrors()
{
    // A switch gives its flag second; a text passes nullptr there and its member third.
    // VerifyByPassword stands here twice with the same member, so it is written twice with the
    // same value, and SettingsMirrorFlags has to drop the repeat. A column added here is both
    // loaded and listed.
    static const std::initializer_list<Mirror> list = {
        { u"Bonzi", &Globals::gBonziEnabled },
        { u"Merlin", &Globals::gMerlinEnabled },
        { u"Dictation", &Globals::gDictation },
        { u"ResultUpdateOnlyByRadiologist", &Globals::gResultUpdateOnlyByRadiologist },
        { u"VerifyByFingerPrint", &Globals::gVerifyByFingerPrint },
        { u"VerifyByPassword", &Globals::gVerifyByPassword },
        { u"ResultDLL", &Globals::gResultDLL },
        { u"ResultFormatted", &Globals::gResultFormatted },
        { u"ImagingReason", &Globals::gImagingReason },
        { u"AddNurseRequests", &Globals::gAddNurseRequests },
        { u"CompanyRates", &Globals::gCompanyRates },
        { u"OPDRequestForm", &Globals::gOPDRequestForm },
        { u"CashRequestForm", &Globals::gCashRequestForm },
        { u"UnifiedSections", &Globals::gUnifiedSections },
        { u"AdmRequestForm", &Globals::gAdmRequestForm },
        { u"AutoPrintForms", &Globals::gAutoPrintForms },
        { u"MultipleFormat", &Globals::gMultipleFormat },
        { u"SelectFormat", &Globals::gSelectFormat },
        { u"Film", &Globals::gFilmEnabled },
        { u"FilmStockCard", &Globals::gFilmStockCard },
        { u"ParvisaIn", &Globals::gParvisaIn },
        { u"ParvisaOut", &Globals::gParvisaOut },
        { u"ParvisaCash", &Globals::gParvisaCash },
        { u"ERIn", &Globals::gERIn },
        { u"EROut", &Globals::gEROut },
        { u"ERCash", &Globals::gERCash },
        { u"OutsideDoctors", &Globals::gOutsideDoctors },
        { u"ColorScheme", &Globals::gColorScheme },
        { u"WalkIn", &Globals::gWalkIn },
        { u"ClientForm", &Globals::gClientForm },
        { u"LoginID", &Globals::gLoginIDRequired },
        { u"HMOFileNum", nullptr, &Globals::gHMOFileNum },
        { u"CashFileNum", nullptr, &Globals::gCashFileNum },
        { u"ParvisaFileNum", nullptr, &Globals::gParvisaFileNum },
        { u"ResultEdit", nullptr, &Globals::gResultEdit },
        { u"BGImage", &Globals::gBGImage },
        { u"ItemPF", &Globals::gItemPF },
        { u"ItemReader", &Globals::gItemReader },
        { u"ZeroSupply", &Globals::gZeroSupply },
        { u"ReasonEdit", &Globals::gReasonEdit },
        { u"VerifyByPassword", &Globals::gVerifyByPassword },
        { u"EditResultSameUser", &Globals::gEditResultSameUser },
        { u"DraftBySameUser", &Globals::gDraftBySameUser },
        { u"cancelRequestby", &Globals::gCancelRequestBy },
        { u"CancelRequestByStatus", nullptr, &Globals::gCancelRequestByStatus },
        { u"EvaluCashBaseWalkIn", &Globals::gEvaluCashBaseWalkIn },
        { u"EvaluCashBaseOPD", &Globals::gEvaluCashBaseOPD },
        { u"EvaluCashBaseIPD", &Globals::gEvaluCashBaseIPD },
        { u"PACSProvider", nullptr, &Globals::gPACSProvider },
        { u"Pacs", &Globals::gPacsEnabled },
        { u"AllowOPDRequest", &Globals::gAllowOPDRequest },
        { u"AllowPrepaidRequest", &Globals::gAllowPrepaidRequest },
    };
    return list;
}

void applyMirror(const Mirror &m, const Rows &row, bool pacsEmptyIsOff)
{
    Globals &g = G();
    const QString value = row.text(0, m.column);
    if (m.text) {
        g.*m.text = value;
    } else if (pacsEmptyIsOff && QStringView(m.column) == u"Pacs" && value.isEmpty()) {
        // Vb::CBool would throw on the empty text and end the whole load.
        g.*m.flag = false;
    } else {
        g.*m.flag = Vb::CBool(value);
    }
}

} // namespace

namespace StoredProcs {

Rows ReadDepartmentSettings(const QString &revenueId)
{
    return CurrentConnection().callProc(
        QStringLiteral("RADIOLOGY..Sp_RadioSetup"), { QStringLiteral("1"), revenueId });
}

void ApplySettingsRow(const Rows &row, bool pacsEmptyIsOff)
{
    // Columns are applied one by one, so a ConversionError leaves those before the failing one
    // already written. With Pacs held back, a bad AllowOPDRequest, which follows it in the list,
    // stops the load before gPacsEnabled changes.
    const Mirror *pacs = nullptr;
    for (const Mirror &m : mirrors()) {
        // The switch loader reads Pacs after every other column.
        if (pacsEmptyIsOff && QStringView(m.column) == u"Pacs") {
            pacs = &m;
            continue;
        }
        applyMirror(m, row, pacsEmptyIsOff);
    }
    if (pacs)
        applyMirror(*pacs, row, pacsEmptyIsOff);
}

bool LoadDepartmentSettings(const QString &revenueId)
{
    const Rows row = ReadDepartmentSettings(revenueId);
    const bool one = row.count() == 1;
    if (one)
        ApplySettingsRow(row, true);
    // Sent after the mirrors are written, and also when the row was refused; the signal carries
    // the revenueId alone, not the outcome.
    emit ProgramEvents::hub().departmentSettingsLoaded(revenueId);
    return one;
}

QString LoadMarkupSettings(const QString &revenueId)
{
    const Rows row = ReadDepartmentSettings(revenueId);
    // Unlike the switch loader, this accepts several rows and takes the first. Without a row
    // gCashBasis keeps its former value. The returned text is empty either way.
    if (!row.isEmpty())
        G().gCashBasis = row.text(0, u"CashBasis");
    return {};
}

const QVector<bool Globals::*> &SettingsMirrorFlags()
{
    // Built on first use and kept for the rest of the run. The contains test keeps each member
    // once, in the order of first appearance.
    static const QVector<bool Globals::*> flags = [] {
        QVector<bool Globals::*> list;
        for (const Mirror &m : mirrors()) {
            if (m.flag && !list.contains(m.flag))
                list.append(m.flag);
        }
        return list;
    }();
    return flags;
}

const QVector<QString Globals::*> &SettingsMirrorTexts()
{
    // No test for repeats: the text members in the table all differ, and a second entry for one
    // would appear twice here.
    static const QVector<QString Globals::*> texts = [] {
        QVector<QString Globals::*> list;
        for (const Mirror &m : mirrors()) {
            if (m.text)
                list.append(m.text);
        }
        return list;
    }();
    return texts;
}

void ClearUserGlobals()
{
    Globals &g = G();
    g.gUserDoctorID.clear();
    g.gUserDoctorName.clear();
    g.gUserEmployeeID.clear();
}

void ClearSlipNumbers()
{
    Globals &g = G();
    // Pointers, because a list of QString values would clear copies and leave the globals as they
    // were.
    for (QString *slip : { &g.gSlipNumXRay, &g.gSlipNumCT, &g.gSlipNumUltra, &g.gSlipNumMRI, &g.gSlipNumMammo,
             &g.gSlipNumOBUltra, &g.gSlipNumNuclear })
        slip->clear();
}

} // namespace StoredProcs
