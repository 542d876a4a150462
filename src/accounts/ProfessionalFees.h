#pragma once

#include "Rows.h"

#include <QDate>
#include <QString>

class SqlConnection;

// The radiologists' professional fees of a department: the census of fees with their
// settlement, a registration's fee charges and payments, and the payments entered by hand.
namespace ProfessionalFees {

Rows census(const SqlConnection &c, const QDate &start, const QDate &end, const QString &revenueId,
    const QString &criteria);
Rows charges(const SqlConnection &c, const QString &idNum);
Rows payments(const SqlConnection &c, const QString &idNum);

// The census's section name of a section code ("CT SCAN", "ULTRASOUND", "XRAY"; empty for others).
QString sectionName(const QString &sectionId);
// The settled date as listed: empty for a fee not settled ("1/1/1900").
QString settledDate(const QString &text);

// Whether a payment of that OR number is already recorded for the registration, by hand or by
// the billing office.
bool paymentExists(const SqlConnection &c, const QString &idNum, const QString &orNum);

struct ManualPayment
{
    QString idNum;
    QString doctorId;
    QString orNum;
    QString amount;
    QString transDate; // the fee's transaction date, as listed
    QString dateSettled; // general date text
    QString employee;
    QString sequence; // the payment changed or deleted; empty for a new one
    QString insertNew; // "1": a new payment even when the OR number is recorded
    QString deleteFlag; // "1": delete
};

// Enters, changes or deletes the payment and writes its audit row, both or neither. Returns
// what was done: "INSERT", "UPDATE" or "DELETE". Errors reach the caller.
QString save(const SqlConnection &c, const ManualPayment &p, const QString &sectionForm);

} // namespace ProfessionalFees
