#pragma once

#include "Rows.h"

#include <QString>

class SqlConnection;

// One payment of a charge from the patient's fund (PDAF) allocations of the charge's department:
// a new instance per payment, its properties set, With_Fund to read the allocations, Save_PDAF to
// pay the amount from them in order, each up to what it has left.
class clsPDAF
{
public:
    explicit clsPDAF(const SqlConnection &c);

    QString AccountNum;
    QString DeptID;
    QString DrCr;
    QString HospNum;
    QString IdNum;
    double ItemAmount = 0;
    QString ItemID;
    QString RefNum;
    QString RevenueID;
    QString UserID;

    // Reads the allocations of the patient for RevenueID; true when there is at least one.
    bool With_Fund();
    // Pays ItemAmount; returns what was paid (less than the amount when the allocations run out).
    double Save_PDAF();

    // The patient's balance for the department (the fund check of the request window).
    static double balance(const SqlConnection &c, const QString &hospNum, const QString &revenueId);

private:
    const SqlConnection &m_c;
    Rows m_allocations;
};
