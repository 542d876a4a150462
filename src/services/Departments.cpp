/*
 * Keeps the logged-in user's departments as parallel lists in Globals and moves the program from
 * one department to another. LoadDepartments fills the lists, switchPosition turns a code into a
 * 1-based position in them, and MakeDepartmentCurrent copies that slot into the current-department
 * globals. The public switch functions share this path and differ in whether messages are shown
 * and whether the last step is taken. The queries go through CurrentConnection, so a user must be
 * connected first.
 */
#include "Departments.h"

#include "CurrentUser.h"
#include "DepartmentSettings.h"
#include "Globals.h"
#include "RadError.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "Vb.h"

#include <functional>

namespace {
// LoadDepartments appends this to the section name and IsDefaultDepartment looks for it at the
// end, so both must use the same text: a section "CT" becomes "CT - [Default Department]".
const QString DefaultDepartmentMark = QStringLiteral("[Default Department]");

// The user's departments; LoadDepartments and FindUserDepartment must walk the same order.
Rows userDepartments(bool activeOnly)
{
    QString sql
        = QStringLiteral("SELECT a.* FROM RADIOLOGY.tbRadiologyRevenues a"
                         " LEFT OUTER JOIN PASSWORD.tbPasswordMain b ON a.DeptNum = b.OriginalDepartment"
                         " WHERE b.EmployeeID = ?");
    if (activeOnly)
        sql += QStringLiteral(" AND a.Active = '1'");
    sql += QStringLiteral(" ORDER BY a.DeptNum, a.RevenueID");
    // CurrentConnection() is evaluated before the arguments, so a missing user raises its DbError
    // before gCurrentUser is dereferenced here.
    return CurrentConnection().query(sql, { G().gCurrentUser->employeecode() });
}

void clearDepartmentList()
{
    Globals &g = G();
    for (QStringList *list : { &g.gDeptRevenueIDs, &g.gDeptForms, &g.gDeptGTypes, &g.gDeptSectionNames,
             &g.gDeptRefNumSuffixes, &g.gDeptRequestTables, &g.gDeptResultTables }) {
        list->clear();
        // Each list gets its full length of empty texts, because fillSlot assigns by index and
        // switchPosition reads by index. An empty RevenueID then marks the end of the used slots.
        for (int i = 0; i < Globals::MaxDepartments; ++i)
            list->append(QString());
    }
}

void fillSlot(int slot, const Rows &rows, int row, const QString &sectionSuffix = {})
{
    Globals &g = G();
    g.gDeptRevenueIDs[slot] = rows.text(row, u"RevenueID");
    g.gDeptForms[slot] = rows.text(row, u"Form");
    g.gDeptGTypes[slot] = rows.text(row, u"Gtype");
    g.gDeptSectionNames[slot] = rows.text(row, u"SectionName") + sectionSuffix;
    g.gDeptRefNumSuffixes[slot] = rows.text(row, u"RefNumSuffix");
    g.gDeptRequestTables[slot] = rows.text(row, u"RequestTableName");
    g.gDeptResultTables[slot] = rows.text(row, u"resultTableName");
}

// Zero stands for "no such department", so a Gtype of 0 in the table reads the same as a missing
// row.
qint16 gTypeOf(const Rows &rows)
{
    return rows.isEmpty() ? qint16(0) : Vb::CInt(rows.text(0, u"Gtype"));
}

// Says something to the user, as Ui::MsgBox; empty inside a save's transaction, where nothing is
// asked: the words go unsaid there, and a failure reaches the save instead of a box.
using Tell = std::function<int(const QString &text, int style, const QString &title)>;

qint16 revenueType(const QString &code, bool activeOnly, const Tell &tell)
{
    try {
        QString sql = QStringLiteral("SELECT * FROM RADIOLOGY.tbRadiologyRevenues WHERE RevenueID = ?");
        if (activeOnly)
            sql += QStringLiteral(" AND Active = '1'");
        return gTypeOf(CurrentConnection().query(sql, { code }));
    } catch (const RadError &) {
        // With an empty Tell the original exception goes on to the save; returning 0 would look
        // like an unknown department.
        if (!tell)
            throw;
        tell(QStringLiteral("There was a problem loading sub. (ModFunc.GetRevenuetype)"), Ui::OKOnly, {});
        return 0;
    }
}

// Goes two steps: the revenue code gives a DepartmentCode at build, which is then looked up as the
// RevenueID of an active department. No code row, an empty code and no active department all give
// 0, but of these just the first has a message.
qint16 supplyMedsRevType(const QString &revenueCode, const Tell &tell)
{
    try {
        const Rows codes = CurrentConnection().query(
            QStringLiteral("SELECT DepartmentCode FROM BUILD_FILE.tbCoRevenueCode r"
                           " WHERE r.risactive = '1' AND r.RecordStatus = 'A' AND r.RevenueID = ?"),
            { revenueCode });
        if (codes.isEmpty()) {
            if (tell)
                tell(QStringLiteral("There is no assigned DepartmentCode for revenue '") + revenueCode
                        + QStringLiteral("' at build."),
                    Ui::OKOnly, {});
            return 0;
        }
        const QString department = codes.text(0, u"DepartmentCode");
        if (department.isEmpty())
            return 0;
        return gTypeOf(CurrentConnection().query(
            QStringLiteral(
                "SELECT * FROM RADIOLOGY.tbRadiologyRevenues WHERE Active = '1' AND RevenueID = ?"),
            { department }));
    } catch (const RadError &e) {
        if (!tell)
            throw;
        tell(QStringLiteral("There was a problem loading sub. (ModFunc.GetSupplyMedsRevType) ")
                + e.description(),
            Ui::Critical, Ui::appTitle());
        return 0;
    }
}

// The position in the department list (1-based) a switch to the department of that code makes
// current; 0 when it refuses, having told why where a refusal has words.
int switchPosition(const QString &code, StoredProcs::SwitchFor purpose, const Tell &tell)
{
    // Rebuilt first, inactive departments included, so that the position found fits the lists
    // MakeDepartmentCurrent reads next. The lookups below still accept active departments only.
    ModFunc::LoadDepartments(false);
    qint16 g = revenueType(code, true, tell);
    if (g == 0)
        g = supplyMedsRevType(code, tell);
    if (g == 0)
        return 0;
    const QString gType = QString::number(g);
    // Only a department granted to the user may become current: without this check the first
    // department of the list would silently take the place of the one asked for.
    int position = 0;
    for (int i = 0; i < Globals::MaxDepartments && !G().gDeptRevenueIDs.at(i).isEmpty(); ++i) {
        // The match is by group, not by code, and the loop does not stop at it, so the last one
        // wins: with groups 1, 2, 2 a code of group 2 gives position 3. FindUserDepartment picks
        // the same way.
        if (G().gDeptGTypes.at(i) == gType)
            position = i + 1;
    }
    if (position == 0)
        return 0;
    // A department without its one settings row is not switched to: the program would go on
    // with the current department's settings (among them the administrator log-in) under its code.
    if (purpose == StoredProcs::SwitchFor::Work
        && StoredProcs::ReadDepartmentSettings(G().gDeptRevenueIDs.at(position - 1)).count() != 1) {
        if (tell)
            tell(QStringLiteral("Settings for Revenue Code has not yet been set."), Ui::Information, {});
        return 0;
    }
    return position;
}

bool switchDepartmentTo(const QString &code, StoredProcs::SwitchFor purpose, const Tell &tell)
{
    const int position = switchPosition(code, purpose, tell);
    // The current-department globals change only after the checks have passed. The settings
    // mirrors are not reloaded here.
    if (position > 0)
        ModFunc::MakeDepartmentCurrent(position);
    return position > 0;
}
} // namespace

SqlConnection &CurrentConnection()
{
    if (!G().gCurrentUser)
        throw DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    return G().gCurrentUser->SQLConnection();
}

namespace ModFunc {

void LoadDepartments(bool activeOnly)
{
    Globals &g = G();
    // Becomes true only when the user has no departments and the default one is not enabled. It
    // stays false after a failed read, or when the default is enabled but the table is empty, so a
    // caller must look at the list too.
    g.gNoDepartment = false;
    clearDepartmentList();
    try {
        const Rows rows = userDepartments(activeOnly);
        if (rows.isEmpty()) {
            if (!g.gEnableDefaultDepartment) {
                g.gNoDepartment = true;
                return;
            }
            const Rows all = CurrentConnection().query(QStringLiteral(
                "SELECT * FROM RADIOLOGY.tbRadiologyRevenues ORDER BY DeptNum, RevenueID LIMIT 1"));
            if (!all.isEmpty())
                fillSlot(0, all, 0, QStringLiteral(" - ") + DefaultDepartmentMark);
            return;
        }
        // Departments beyond MaxDepartments are left out, the last ones in DeptNum, RevenueID
        // order.
        for (int i = 0; i < rows.count() && i < Globals::MaxDepartments; ++i)
            fillSlot(i, rows, i);
    } catch (const RadError &) {
        // The list stays as far as it was filled; callers test it, not the error.
    }
}

qint16 GetRevenuetype(const QString &code, bool activeOnly)
{
    return revenueType(code, activeOnly, Ui::MsgBox);
}

qint16 GetSupplyMedsRevType(const QString &revenueCode)
{
    return supplyMedsRevType(revenueCode, Ui::MsgBox);
}

qint16 FindUserDepartment(const QString &gType, bool activeOnly)
{
    // Stays 1 when nothing matches or the query fails, so an answer of 1 does not prove a match.
    qint16 found = 1;
    try {
        const Rows rows = userDepartments(activeOnly);
        for (int i = 0; i < rows.count(); ++i) {
            if (rows.text(i, u"Gtype") == gType)
                found = qint16(i + 1);
        }
    } catch (const RadError &e) {
        Ui::MsgBox(e.description(), Ui::OKOnly);
    }
    return found;
}

void MakeDepartmentCurrent(int position)
{
    Globals &g = G();
    // value() gives empty text for a slot outside the list, so position 0 would blank the current
    // department instead of failing.
    const int slot = position - 1;
    g.gRevenueID = g.gDeptRevenueIDs.value(slot);
    g.gListedRevenueID = g.gDeptRevenueIDs.value(slot);
    g.gSectionGType = g.gDeptGTypes.value(slot);
    g.gSectionForm = g.gDeptForms.value(slot);
    g.gSectionName = g.gDeptSectionNames.value(slot);
    g.gRefNumSuffix = g.gDeptRefNumSuffixes.value(slot);
    g.gRequestTableName = g.gDeptRequestTables.value(slot);
    g.gResultTableName = g.gDeptResultTables.value(slot);
}

bool IsDefaultDepartment(const QString &sectionName)
{
    return sectionName.endsWith(DefaultDepartmentMark);
}

QString CheckedTableName(const QString &tableName)
{
    // A table name cannot be bound as a ? parameter and has to be put into the SQL text itself,
    // hence the check. The name comes back unchanged.
    if (!SqlConnection::isPlainIdentifier(tableName))
        throw RadError(QStringLiteral("Invalid table name '%1' in the departments table.").arg(tableName));
    return tableName;
}

QString NoDepartmentMessage()
{
    return QStringLiteral("There is no department added to your account.\r\n"
                          "Please Contact IT Department to add department.[UserManager]");
}

} // namespace ModFunc

namespace StoredProcs {

bool SwitchDepartment(const QString &code, SwitchFor purpose)
{
    return switchDepartmentTo(code, purpose, Ui::MsgBox);
}

QString AskBeforeSwitch(const QString &code, SwitchFor purpose)
{
    // Runs the same checks as a switch but stops before MakeDepartmentCurrent. The department list
    // is still rebuilt, and the RevenueID returned is that of the matched slot, which can differ
    // from code because the match is by group.
    const int position = switchPosition(code, purpose, Ui::MsgBox);
    return position > 0 ? G().gDeptRevenueIDs.at(position - 1) : QString();
}

bool SwitchDepartmentUntold(const QString &code, SwitchFor purpose)
{
    return switchDepartmentTo(code, purpose, {});
}

} // namespace StoredProcs
