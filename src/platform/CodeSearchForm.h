#pragma once

#include <QString>

class Rows;
class SqlConnection;

// The code search of the charging and result windows: a typed code or text in one of the master
// lists becomes one record. The caller sets SearchMode (true: offer a pick list when the text
// does not identify one record) and, for other revenues, OtherSectionID, then calls
// SearchListing with the text and the list's mode; after true the record of that mode holds
// the chosen entry. False: nothing was chosen and the records keep what they held.
namespace CodeSearchMode {
enum : int {
    Addresses = 0,
    Doctors = 1,
    Companies = 3,
    CTExams = 14,
    NuclearExams = 20,
    OtherRevenues = 21, // of the department in OtherSectionID
    UltrasoundExams = 27,
    XRayExams = 29,
};
} // namespace CodeSearchMode

struct AddressRecord
{
    QString ResultCode; // the zip code
    QString Town;
    QString Province;
};

struct DoctorRecord
{
    QString ResultCode; // the doctor's code
    QString LastName;
    QString FirstName;
    QString MiddleName;
};

struct CompanyRecord
{
    QString ResultCode;
    QString Company;
    bool HMO = false;
};

// What every exam record carries: its code, rates A to H, the fixed-rate flag ("N": the price
// may be typed) and the rate classification.
struct ExamRecordRates
{
    QString ResultCode;
    double RateA = 0, RateB = 0, RateC = 0, RateD = 0, RateE = 0, RateF = 0, RateG = 0, RateH = 0;
    QString FixRate;
    QString Classification;
};

struct CTExamRecord : ExamRecordRates
{
    QString CTExam;
};
struct NuclearExamRecord : ExamRecordRates
{
    QString NuclearExam;
};
struct OtherRevenueRecord : ExamRecordRates
{
    QString otherrevenue;
};
struct UltraSoundRecord : ExamRecordRates
{
    QString ULTRAExam;
};
struct XRayExamRecord : ExamRecordRates
{
    QString XRAYExam;
};

class clsCodeSearch
{
public:
    virtual ~clsCodeSearch() = default;

    bool SearchMode = false;
    QString OtherSectionID;

    // Throws RadError for a mode it does not serve and for database errors.
    virtual bool SearchListing(const QString &criteria, int mode) = 0;

    ::AddressRecord AddressRecord;
    ::DoctorRecord DoctorRecord;
    ::CompanyRecord CompanyRecord;
    ::CTExamRecord CTExamRecord;
    ::NuclearExamRecord NuclearExamRecord;
    ::OtherRevenueRecord OtherRevenueRecord;
    ::UltraSoundRecord UltraSoundRecord;
    ::XRayExamRecord XRayExamRecord;
};

// The code search on our database: an exact look-up that counts as found on exactly one row,
// then a count, then the generic pick list (window "frmSearch") over the same list.
class CodeSearchOnDatabase : public clsCodeSearch
{
public:
    bool SearchListing(const QString &criteria, int mode) override;
    // The title of the pick list of a mode.
    static QString listTitle(int mode);

protected:
    // The connection the searches run on; throws RadError when there is none.
    virtual const SqlConnection &searchConnection() const = 0;

private:
    Rows run(int mode, const QString &kind, const QString &text) const;
    void keep(int mode, const Rows &row);
};
