#pragma once

#include <QString>
#include <array>

class ChargeGridEditor;

// The exam of an in-patient charge line and the rate the admission pays: the room class of the
// admission chooses among the exam's rates A to G, and the department's company mode, the HMO
// rate table, the charity programme and the emergency rule may take its place.
namespace InPatientPricing {

// What decides an admitted patient's rate.
struct RateInputs
{
    std::array<double, 8> rates {}; // RateA to RateH of the record that found the exam
    QString roomClass; // the admission's room-class letter
    bool ownListing = true; // the section's own exam list (not the other-revenue list)
    bool companyMarkupListing = true; // the list adds the company mark-up (every own list but CT's)
    QString companyMode; // of the department's settings: "1", "3" or "4" act
    double companyMarkup = 0; // per cent
    QString hmoClass; // "P": an HMO member
    bool charityRates = false, charityPatient = false;
    bool erRates = false, erPatient = false;
    double hmoTableRate = 0; // the HMO rate table's rate of the exam for the room class
};

struct Rate
{
    double rate = 0;
    bool hmo = false; // priced by the HMO rate table: the reader's fee is the HMO one
};

// The rate chain, the last step that applies winning: the room class's rate (raised by the
// company mark-up under company mode 1, or RateH under mode 3, for an HMO member in an own list);
// RateF for a charity patient; RateB for an emergency patient; the HMO rate table under
// company mode 4. A room class outside A to G has no rate.
Rate chooseRate(const RateInputs &in);

// What the window hands over for one line.
struct LineContext
{
    QString admissionNum; // txtAdmNo
    QString roomNo; // txtRoomNo, named by the room-class message
    // The editor's text when it is shown over the code cell, else empty.
    QString editorText;
};

struct Outcome
{
    bool priced = false;
    bool openQuantity = true; // the price list lets the quantity be typed
    QString roomClass; // the room class the line was priced by
};

// The exam look-up of the current line of `editor`: finds the typed code in the list of the
// line's department, prices it for the admission and writes the line with its fees and locks.
// Messages go through the message box; database errors reach the caller.
Outcome ValidateExams(ChargeGridEditor &editor, const QString &criteria, const LineContext &context);

} // namespace InPatientPricing
