#pragma once

#include "RowsModel.h"

#include <QColor>
#include <QDate>
#include <array>

// The monitoring list's thirty columns over the rows of its query, addressed by number as the
// other parts of the list read them, with the status texts and the row colours. Hidden columns
// keep their values (the request number, the department, the procedure date) for the actions.
class MonitoringModel : public RowsModel
{
    Q_OBJECT
public:
    enum Col {
        StateKey = 0,
        State = 1, // the state letter, or "ONGOING"
        StatusText = 2,
        TransDate = 3,
        AdmNo = 4,
        HospNo = 5,
        PatientName = 6,
        ItemCode = 7,
        ProcedureName = 8,
        TransactionDate = 9,
        RoomID = 10,
        RequestDoctorCode = 11,
        Birthdate = 12,
        Age = 13,
        Sex = 14,
        RefNum = 15,
        Accession = 16,
        Section = 17,
        EncodedBy = 18,
        EditedBy = 19,
        VerifiedBy = 20,
        AccessionNumber = 21,
        Classification = 22,
        Machine = 23,
        ProcedureDate = 24,
        TimeVerified = 25,
        TimeDrafted = 26,
        IsReleased = 27,
        SortingDate = 28,
        IsRequestEmail = 29,
        ColumnCount = 30
    };

    // The thirteen columns a user may hide, in the order of the preferences' keys.
    enum Optional {
        ShowTransDate,
        ShowHospital,
        ShowAdmission,
        ShowLastName,
        ShowProcedure,
        ShowRoomID,
        ShowAge,
        ShowSex,
        ShowRequestNum,
        ShowSection,
        ShowRadTech,
        ShowVerifiedBy,
        ShowTimeVerified,
        OptionalCount
    };
    using ShownColumns = std::array<bool, OptionalCount>;

    struct Display
    {
        ShownColumns shown {};
        bool imageColouring = false;
        QColor imageColour;
        bool emailColouring = false;
        QColor emailColour;
        bool emailResults = false; // column 29 holds the e-mail mark
        QDate serverDate; // the age and, without procedure dates, the procedure date column
        Display() { shown.fill(true); }
    };

    explicit MonitoringModel(QObject *parent = nullptr);

    // Lays the columns out again; the rows stay.
    void setDisplay(const Display &display);
    const Display &display() const { return m_display; }

    // The text of a cell as the list shows it.
    QString cell(int shownRow, int column) const;

    // The status text of column 2 and its colour; an invalid colour leaves the cell as it is.
    static QString statusText(const QString &state, const QString &column2, const QString &released);
    static QColor statusColour(const QString &state, const QString &released);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QColor rowColour(int sourceRow) const;
    Display m_display;
};
