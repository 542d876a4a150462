#pragma once

#include "CodeSearchForm.h"
#include "DrugComponent.h"
#include "RadError.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QWidget>
#include <memory>

class SqlConnection;

// Our own versions of the outside components that start-up creates once. Each is created by
// its class id through CreateObject, so that a test can make a creation fail as a missing
// registration did, and each is handed the program's connection.
namespace Components {
// Creation failure for a class id (tests). An empty id clears every injected failure.
void setCreateFailure(const QString &progId, bool fail);
// Forces the answer of a component's connection call (tests): -1 real, 0 False, 1 True,
// 2 raises an error.
void setInitResult(const QString &progId, int result);
bool createFails(const QString &progId);
int initResult(const QString &progId);
} // namespace Components

class Component
{
public:
    explicit Component(QString progId)
        : m_progId(std::move(progId))
    {
    }
    virtual ~Component() = default;
    const QString &progId() const { return m_progId; }
    SqlConnection *connection() const { return m_connection; }
    // Hands over the program's connection; False when the component cannot use it.
    bool InitConnection(SqlConnection *connection);

protected:
    SqlConnection *m_connection = nullptr;

private:
    QString m_progId;
};

class ListDrugs : public Component, public SupplyPickList // supply pick list
{
public:
    ListDrugs()
        : Component(QStringLiteral("prjListDrugs.clsListDrugs"))
    {
    }

protected:
    const SqlConnection &listConnection() const override;
};

class DrugSearch : public Component, public DrugCatalogue // drug master and stock-card postings
{
public:
    DrugSearch()
        : Component(QStringLiteral("PrjDrugDll.clsDrug"))
    {
    }
    bool InitConnect(SqlConnection *connection) { return InitConnection(connection); }
    // Writes one line of an item's stock card. The arguments are positional as the callers
    // send them (hospital number, visit, item, "MM/dd/yyyy hh:mm", slip, quantity, 0, amount,
    // employee, "PRN", requested by, location, "", room, 0, inventory code twice, revenue mark,
    // -, -, request number, remarks, …, return flag at 31); an invalid QVariant is a position
    // left out. Throws RadError without a connection or with fewer than 18 arguments.
    void AppendStockCard(const QVariantList &arguments);

protected:
    const SqlConnection &catalogueConnection() const override;
};

class RadioSearch : public Component // patient and file-number search
{
public:
    RadioSearch()
        : Component(QStringLiteral("RadioSearch.clsRadioSearch"))
    {
    }
    void Initialize_Classes() { m_initialised = true; }
    bool initialised() const { return m_initialised; }
    QString Hospital;
    QString RevenueID;

private:
    bool m_initialised = false;
};

class ICDSearch : public Component // diagnosis-code search
{
public:
    ICDSearch()
        : Component(QStringLiteral("ICD10.ICDCodeSearch"))
    {
    }
    void setActiveConnection(SqlConnection *connection) { m_connection = connection; }
};

// Administrator authorisation: its own log-in dialog accepts an active account that may change
// system settings.
class UserCheck : public Component
{
public:
    UserCheck()
        : Component(QStringLiteral("RadioUser.clsMain"))
    {
    }
    QString PasswordDeptCode;
    QString PasswordRightCode;
    QString employeerightcode;
    QString Passwordtitle;
    // The window the dialog stands over; none: the active one.
    QPointer<QWidget> hwndParentForm;
    void ShowMain();
    bool Valid() const { return m_valid; }
    QString employeecode() const { return m_employeeCode; }
    // The accounts are read through the program's connection.
    void setConnection(SqlConnection *connection) { m_connection = connection; }
    // The dialog's check without the dialog.
    bool accept(const QString &employeeCode, const QString &password);

private:
    bool m_valid = false;
    QString m_employeeCode;
};

class PatientSearch : public Component // admission search
{
public:
    PatientSearch()
        : Component(QStringLiteral("MasterSearch.clsPatientSearch"))
    {
    }
    bool InitConnection(SqlConnection *connection, const QString &server);
};

class CodeSearch : public Component, public CodeSearchOnDatabase // doctor and exam search
{
public:
    CodeSearch()
        : Component(QStringLiteral("CodeSearchForm.clsCodeSearch"))
    {
    }
    QString MTS_Server;
    QString CompanyName;
    void Initialize_Classes() { m_initialised = true; }
    void setConnection(SqlConnection *connection) { m_connection = connection; }
    bool initialised() const { return m_initialised; }

protected:
    const SqlConnection &searchConnection() const override;

private:
    bool m_initialised = false;
};

// Creates a component by its class id; throws RadError ("ActiveX component can't create
// object") when its creation was made to fail.
template <class T> std::unique_ptr<T> CreateObject()
{
    auto object = std::make_unique<T>();
    if (Components::createFails(object->progId()))
        throw RadError(QStringLiteral("ActiveX component can't create object"), object->progId());
    return object;
}
