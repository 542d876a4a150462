#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class SqlConnection;

// The rate sets of an exam's price-list row that the exam master shows nine at a time: the
// build type chooses the family (rates, reader fees, HMO rates, HMO reader fees) and which
// column each box "Rate A:" to "Rate I:" holds.
namespace ExamRates {

enum BuildType { NoBuildType = -1, Exam = 0, ReaderFee = 1, HMO = 2, HMOReaderFee = 3 };

constexpr int Boxes = 9;

// The letter the save sends for the build type ("A" to "D"; empty when none is selected).
QString letter(int buildType);
// The build type an item's classification selects; NoBuildType for a letter that selects none.
int fromClassification(const QString &classification);
// The price-list column each of the nine boxes shows for the build type; empty for a box the
// type leaves at "0".
QStringList columns(int buildType);

// The stages of a load that can fail, each with its own message.
enum Stage { List, Rates, HMORates, PFRates };
// The message of a failed stage around the error's description.
QString message(Stage stage, const QString &description);

struct Loaded
{
    bool ok = true;
    // The nine box texts; "0" for a null column or an item without a row. After a failure
    // they hold what the load had given them so far.
    QStringList boxes;
    QString error; // the message of a failed load
};

// A stored amount as a box shows it: plain text without grouping or fixed decimals.
QString boxText(const QVariant &value);

// Reads the item's price-list row in the department and fills the boxes for the build type.
Loaded load(const SqlConnection &c, const QString &revenueId, const QString &itemId, int buildType);

} // namespace ExamRates
