#pragma once

#include "Windows.h"

#include <QColor>
#include <QList>
#include <QStringList>

// One line of the ward-request inbox as its grid holds it: column 0 is the grid's own marker
// column, the list procedure's columns follow from 1 on.
namespace WardColumn {
enum : int {
    Marker = 0,
    HospNum = 1,
    IdNum = 2,
    LastName = 3,
    FirstName = 4,
    MiddleName = 5,
    ItemID = 6,
    Exam = 7,
    RequestDate = 9,
    House = 10,
    Barangay = 11,
    Town = 12,
    Sex = 13,
    Civil = 14,
    Birth = 15,
    Age = 16,
    AdmDate = 17,
    Room = 18,
    DoctorID = 19,
    DoctorName = 20,
    Remarks = 22,
    PatientType = 23,
    RequestNum = 24,
    Nurse = 25,
    Station = 28,
    Stat = 30,
    FileNum = 32,
    ERNum = 33,
    RecordStatus = 34,
    Count = 35,
};
} // namespace WardColumn

namespace WardLine {

// The legend's colours.
QColor statColour();
QColor printedColour();
QColor confinedColour();

// An admission number ends in a digit; a registration number does not.
bool isAdmission(const QString &idNum);

// The colour of each cell of a line (invalid: the grid's own), in the order the inbox paints
// them: a STAT line whole, the printed mark in the marker cell, a confined patient's cells
// past the marker.
QList<QColor> cellColours(const QStringList &line);

// The civil-status options of the request windows, by index.
const QStringList &civilStatuses();

// A stored date as the request windows show it (MM/dd/yyyy); the text itself when it is no date.
QString mdy(const QString &stored);

// The examination a line names as the inbox shows it: the exam's description, or for a credit-memo
// notice (exam code "00", which names no exam and which the list would show as its bare code)
// "CREDIT MEMO".
QString examination(const QString &itemId, const QString &description);

// What the in-patient and out-patient request windows are handed for a ward line: their load
// properties and, in `Header`, the header boxes by name and the sex and civil-status options by
// index. The out-patient's `Locked` names the boxes the user may not change (the in-patient
// window locks its header itself); its account and doctor come from the patient's records.
Windows::Properties inPatientHandOver(const QStringList &line, const QString &roomClass);
Windows::Properties outPatientHandOver(const QStringList &line);

} // namespace WardLine
