/*
 * Turns the rows of the monitoring query into cell texts and colours. setDisplay builds the
 * columns, whose formatters read fields by name out of the stored rows, and passes them to the
 * base model. data() works out the background and foreground itself and leaves other roles to the
 * base. The words statusText makes also steer rowColour, which looks for their PACS ending, so a
 * change of wording there changes the colours too.
 */
#include "MonitoringModel.h"

#include "Vb.h"

#include <QLocale>

namespace {
// A field the query did not select reads as empty text, so a formatter may name a column that is
// absent from the rows.
QString value(const Rows &rows, int row, QStringView field)
{
    return rows.hasColumn(field) ? rows.text(row, field) : QString();
}

QDateTime stamp(const Rows &rows, int row, QStringView field)
{
    return Vb::ParseIso(value(rows, row, field));
}

// "1" or "2" (e-mailed without an e-mail charge) when the result is released, else "0".
QString releasedMark(const Rows &rows, int row)
{
    const QString v = value(rows, row, u"isReleased").trimmed();
    return v == QLatin1String("1") || v == QLatin1String("2") ? v : QStringLiteral("0");
}

QString ageAt(const QDate &birth, const QDate &on)
{
    if (!birth.isValid() || !on.isValid())
        return {};
    int years = on.year() - birth.year();
    // The year counts once the birthday is reached: for a birth on 15 June 2000 the age on 14 June
    // 2024 is 24 - 1 = 23, and a day later 24. A birth date after the other date gives 0.
    if (on.month() < birth.month() || (on.month() == birth.month() && on.day() < birth.day()))
        --years;
    return QString::number(qMax(0, years));
}

bool isAdmission(const QString &idNum)
{
    // The last character decides: "12345" is an admission, "12345B" and an empty number are not.
    // Without the trimming a trailing blank would hide the digit.
    const QString t = idNum.trimmed();
    return !t.isEmpty() && t.at(t.size() - 1).isDigit();
}
} // namespace

MonitoringModel::MonitoringModel(QObject *parent)
    : RowsModel(parent)
{
    // Lays the columns out at once, with every optional one shown, so they exist before any
    // preferences are applied.
    setDisplay(Display {});
}

QString MonitoringModel::statusText(const QString &state, const QString &column2, const QString &released)
{
    const QString s = state.trimmed();
    // Only an exact "1" adds the mark: state "V" with column2 "1" and released "2" gives "Released
    // + PACS".
    const QString pacs = column2 == QLatin1String("1") ? QStringLiteral(" + PACS") : QString();
    if (s == QLatin1String("R"))
        return QStringLiteral("Cancelled") + pacs;
    if (s == QLatin1String("X"))
        return QStringLiteral("Pending") + pacs;
    if (s == QLatin1String("Y"))
        return QStringLiteral("Draft") + pacs;
    if (s == QLatin1String("V"))
        return (released == QLatin1String("1") || released == QLatin1String("2") ? QStringLiteral("Released")
                                                                                 : QStringLiteral("Verified"))
            + pacs;
    // Any other state shows column2 as it came, without the mark, so "ONGOING" appears as itself
    // when column2 carries the state.
    return column2;
}

QColor MonitoringModel::statusColour(const QString &state, const QString &released)
{
    const QString s = state.trimmed();
    if (s == QLatin1String("R"))
        return QColor(0xFF, 0xC0, 0x80);
    if (s == QLatin1String("X"))
        return QColor(0xC0, 0xC0, 0xFF);
    if (s == QLatin1String("Y"))
        return QColor(0xFF, 0x80, 0xFF);
    if (s == QLatin1String("V"))
        return released == QLatin1String("1") || released == QLatin1String("2") ? QColor(0x00, 0xFF, 0xFF)
                                                                                : QColor(0x80, 0xFF, 0x80);
    return {};
}

void MonitoringModel::setDisplay(const Display &display)
{
    m_display = display;
    const Display &d = m_display;
    const auto shown = [&d](Optional o, int width) { return d.shown.at(o) ? width : 0; };

    // The order of the add calls is the numbering in Col. A column inserted, dropped or moved
    // shifts the ones after it for all code that addresses cells by number, so the enum has to
    // change with it.
    QList<Column> columns;
    const auto add = [&columns](const QString &heading, int width,
                         std::function<QString(const Rows &, int)> format, const QString &field = {}) {
        Column c;
        c.field = field;
        c.heading = heading;
        c.widthTwips = width;
        // Width 0 is what hides a column, so an option that is switched off only has to yield 0.
        c.hidden = width == 0;
        c.format = std::move(format);
        columns.append(c);
    };
    const auto field = [](const char *name) {
        // The returned function is stored in a column and outlives this call, so it holds its own
        // copy of the name.
        const QString f = QLatin1String(name);
        return [f](const Rows &rows, int row) { return value(rows, row, f); };
    };
    // The settings are captured by copy, so a change reaches the formatters only through another
    // setDisplay. Without image colouring this yields the state itself, which cannot add the PACS
    // mark, because a state of "1" is none of the known letters.
    const auto column2 = [d](const Rows &rows, int row) {
        return d.imageColouring ? value(rows, row, u"isImageAvailable").trimmed()
                                : value(rows, row, u"Status");
    };

    add(QString(), 0, field("Status"), QStringLiteral("Status"));
    add(QStringLiteral("Status"), 0, field("Status"), QStringLiteral("Status"));
    add(QStringLiteral("Status"), 2000, [column2](const Rows &rows, int row) {
        return statusText(value(rows, row, u"Status"), column2(rows, row), releasedMark(rows, row));
    });
    // The program's one date form; the list sorts by the stored date.
    add(QStringLiteral("Trans Date"), shown(ShowTransDate, 2400), {}, QStringLiteral("TransDate"));
    // The text starts with a space, so compare it with an IdNum only after trimming.
    add(QStringLiteral("Adm No"), shown(ShowAdmission, 1200),
        [](const Rows &rows, int row) { return QLatin1Char(' ') + value(rows, row, u"IdNum"); });
    add(QStringLiteral("Hosp No"), shown(ShowHospital, 1200), field("HospNum"), QStringLiteral("HospNum"));
    add(QStringLiteral("Patient Name"), shown(ShowLastName, 4100), [](const Rows &rows, int row) {
        return value(rows, row, u"LastName") + QStringLiteral(", ") + value(rows, row, u"FirstName")
            + QLatin1Char(' ') + value(rows, row, u"MiddleName");
    });
    add(QStringLiteral("Item Code"), 0, field("ItemID"), QStringLiteral("ItemID"));
    add(QStringLiteral("Procedure Name"), shown(ShowProcedure, 4100), field("Description"),
        QStringLiteral("Description"));
    // The C locale keeps the month names English on every machine: 14:07 on 5 March 2024 reads
    // "Mar 05 2024 2:07PM".
    add(QStringLiteral("Transaction Date"), 0, [](const Rows &rows, int row) {
        const QDateTime t = stamp(rows, row, u"TransDate");
        return t.isValid() ? QLocale::c().toString(t, QStringLiteral("MMM dd yyyy h:mmAP")) : QString();
    });
    add(QStringLiteral("RoomID"), shown(ShowRoomID, 1000), field("RoomID"), QStringLiteral("RoomID"));
    add(QStringLiteral("RequestDoctorCode"), 0, field("RequestDoctorCode"),
        QStringLiteral("RequestDoctorCode"));
    add(QStringLiteral("Birthdate"), 0, [](const Rows &rows, int row) {
        const QDate b = Vb::ParseIso(value(rows, row, u"BirthDate")).date();
        // A birth date that cannot be parsed is shown as stored rather than lost.
        return b.isValid() ? Vb::FormatMDY(b) : value(rows, row, u"BirthDate");
    });
    add(QStringLiteral("Age"), shown(ShowAge, 600), [d](const Rows &rows, int row) {
        return ageAt(Vb::ParseIso(value(rows, row, u"BirthDate")).date(), d.serverDate);
    });
    add(QStringLiteral("Sex"), shown(ShowSex, 500), field("Sex"), QStringLiteral("Sex"));
    add(QStringLiteral("RefNum"), 0, field("RefNum"), QStringLiteral("RefNum"));
    add(QStringLiteral("Accession#"), shown(ShowRequestNum, 1000), field("RequestNum"),
        QStringLiteral("RequestNum"));
    add(QStringLiteral("Section"), shown(ShowSection, 1500), field("Section"), QStringLiteral("Section"));
    add(QStringLiteral("Encoded By"), shown(ShowRadTech, 3000), field("transcribedby"),
        QStringLiteral("transcribedby"));
    // Shares its option with Encoded By, so the two appear and disappear together.
    add(QStringLiteral("Edited By"), shown(ShowRadTech, 3000), field("editedby"), QStringLiteral("editedby"));
    add(QStringLiteral("Verified By"), shown(ShowVerifiedBy, 3000), field("verifiedby"),
        QStringLiteral("verifiedby"));
    // The request number again, hidden whatever the options say, while the Accession# column
    // follows ShowRequestNum.
    add(QString(), 0, field("RequestNum"));
    add(QStringLiteral("Classification"), 0, [](const Rows &rows, int row) {
        return isAdmission(value(rows, row, u"IdNum")) ? QStringLiteral("IPD") : QStringLiteral("OPD");
    });
    // Always empty, but it holds number 23 so that the columns after it keep theirs.
    add(QStringLiteral("Machine"), 0, [](const Rows &, int) { return QString(); });
    add(QStringLiteral("PROCEDURE DATE"), 0, [d](const Rows &rows, int row) {
        // Without procedure dates the query puts the server's date there.
        return rows.hasColumn(u"ProcedureDate") ? value(rows, row, u"ProcedureDate")
                                                : Vb::FormatMDY(d.serverDate);
    });
    add(QStringLiteral("Time Verified"), shown(ShowTimeVerified, 1500), [](const Rows &rows, int row) {
        const QDateTime t = stamp(rows, row, u"VerifyDate");
        return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
    });
    add(QStringLiteral("Time Drafted"), 0, [](const Rows &rows, int row) {
        const QDateTime t = stamp(rows, row, u"ResultDate");
        return t.isValid() ? t.toString(QStringLiteral("HH:mm:ss")) : QString();
    });
    add(QStringLiteral("Is Released"), 0, [](const Rows &rows, int row) { return releasedMark(rows, row); });
    // Fixed-width parts from year to second make text order equal time order within a century: 5
    // March 2024 14:07:09 gives "240305140709".
    add(QStringLiteral("SortingDate"), 0, [](const Rows &rows, int row) {
        const QDateTime t = stamp(rows, row, u"TransDate");
        return t.isValid() ? t.toString(QStringLiteral("yyMMddHHmmss")) : QString();
    });
    add(QStringLiteral("Is Request Email"), 0, [d](const Rows &rows, int row) {
        return d.emailResults ? value(rows, row, u"EmailResult") : QString();
    });
    setColumns(columns);
}

QString MonitoringModel::cell(int shownRow, int column) const
{
    // Takes the row's position in the list as shown, whereas rowColour takes the row's index in
    // the stored rows.
    return data(index(shownRow, column), Qt::DisplayRole).toString();
}

QColor MonitoringModel::rowColour(int sourceRow) const
{
    const Rows &r = rows();
    QColor colour;
    // Reads the field directly, so the colour does not depend on emailResults, which only fills
    // column 29.
    if (m_display.emailColouring && value(r, sourceRow, u"EmailResult").trimmed() == QLatin1String("1"))
        colour = m_display.emailColour;
    // The image colour wins over the e-mail colour; only a status text marked "+ PACS" takes it.
    if (m_display.imageColouring
        && statusText(
            value(r, sourceRow, u"Status"), value(r, sourceRow, u"isImageAvailable").trimmed(), QString())
               .endsWith(QLatin1String("+ PACS")))
        colour = m_display.imageColour;
    return colour;
}

QVariant MonitoringModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::BackgroundRole && role != Qt::ForegroundRole))
        return RowsModel::data(index, role);
    // The colours are read from the stored rows, so the shown position has to be translated first;
    // a negative result means there is no row to colour.
    const int row = sourceRow(index.row());
    if (row < 0)
        return {};
    // The status cell is coloured by its state alone and does not take the row colour; its text is
    // black whatever the state.
    if (index.column() == StatusText) {
        if (role == Qt::ForegroundRole)
            return QColor(Qt::black);
        const QColor c = statusColour(value(rows(), row, u"Status"), releasedMark(rows(), row));
        return c.isValid() ? QVariant(c) : QVariant();
    }
    // The two state columns before the status text get no colours.
    if (index.column() < TransDate)
        return {};
    if (role == Qt::ForegroundRole)
        return {};
    const QColor c = rowColour(row);
    return c.isValid() ? QVariant(c) : QVariant();
}
