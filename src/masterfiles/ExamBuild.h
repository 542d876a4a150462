#pragma once

#include "ExamRates.h"
#include "SupplyBuild.h"

#include <QList>
#include <QString>
#include <QStringList>

class SqlConnection;

// The rules of the exam and charge master, without its window: which section table keeps an
// exam's quantity rules, what an exam entry holds, how it loads, how it is checked and how it
// is saved.
namespace ExamBuild {

// The hospital master's exam table a section keeps its quantity rules in. The departments
// without one of their own share the other-revenue table, where the department is part of the
// key (`shared`).
struct SectionTable
{
    QString table; // DATABASE.table
    QString key; // the column compared with the item's code
    bool shared = false;
};
SectionTable sectionTable(const QString &sectionWord);

// What the "Add / Edit" tab holds for one exam.
struct Entry
{
    QString itemId; // "NEW" for a new exam
    QString name;
    QString sectionId;
    QString sectionName;
    bool active = true;
    int buildType = ExamRates::Exam;
    QStringList rates = QStringList(ExamRates::Boxes, QString());
    bool openQuantity = false;
    QString maxQuantity;
    bool isSupply = false;
    QString formatId;
    QString formatName;
    QString filmCode;
    QString filmName;
    QString revenueCode; // the department supplies and the film are drawn from
    QString revenueName;
    QString locationId;
    QString inventoryCode;
    QList<SupplyBuild::Supply> supplies;
};

// A message box: its text and style.
struct Message
{
    QString text;
    int style = 0;
    int rate = -1; // the rate box refused, from 0; -1 when the message is about no rate
    bool isEmpty() const { return text.isEmpty(); }
};
// The first reason the entry cannot be saved; empty when it can.
Message check(const Entry &entry);

// The 17 values of the exam's save procedure.
QStringList saveArguments(const QString &revenueId, const Entry &entry);

// The department the exam master works in.
struct Department
{
    QString revenueId;
    QString sectionWord;
};

// Loads the quantity rules, supply flag, format and default film of an exam into the entry:
// Open Quantity unticked and the maximum quantity "1" unless the exam's sub-record says
// otherwise; the film only while the department keeps films, its name only when films do not
// come from stock cards.
void loadSubRecord(
    const SqlConnection &c, const Department &d, bool films, bool filmsFromStockCards, Entry &entry);

// The parts of an entry a save writes.
struct Parts
{
    bool item = true; // name, section, status, build type and rates, format
    bool supplies = true;
    bool quantityRule = true;
    bool film = true; // the default film and where it is drawn from
};
// The parts of `entry` that differ from `loaded`, the same item as it was loaded; every part
// when `loaded` is no loaded item or another one.
Parts changedParts(const Entry &entry, const Entry &loaded);

// Saves the entry as one transaction: of the exam with its rates, its supplies, its quantity
// rules and its default film, the parts changed since `loaded` (changedParts), and the audit row
// under `actingEmployee`. Returns the exam's code (the one given out for a new exam). Errors
// reach the caller with nothing written.
QString save(const SqlConnection &c, const Department &d, const Entry &entry, const QString &actingEmployee,
    const Entry &loaded = {});

extern const QString AuditActivity; // the audit row's activity text

} // namespace ExamBuild
