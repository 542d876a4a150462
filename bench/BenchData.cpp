/*
 * Fills a demo database with five years of synthetic hospital records that depend on the seed, the
 * options and what the database already holds. The work has two phases: the plan methods build
 * patients, registrations and requests in vectors that refer to each other by index, then the
 * write methods walk those vectors in the same order and turn them into rows. Both phases draw
 * from one random stream, so adding, removing or moving a draw changes what follows it. One extra
 * patient with many visits is appended last and has a stream of its own. Rows go in through
 * batched inserts, inside one transaction, with secondary indexes dropped until the load is done.
 */
#include "BenchData.h"

#include "HospitalDb.h"
#include "RadError.h"
#include "Sections.h"
#include "SqlConnection.h"
#include "procs/LookupQueries.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace BenchData {
namespace {

// ---- Random numbers that are the same on every platform -----------------------------------

class Random
{
public:
    // The whole state is this one 64-bit number, so two generators made with the same seed give
    // the same sequence, and swapping two generators swaps their places in their sequences.
    explicit Random(quint64 seed)
        : m_state(seed)
    {
    }
    quint64 next() // splitmix64
    {
        // Unsigned arithmetic wraps around on overflow by definition, which these additions and
        // multiplications count on.
        quint64 z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd. The
    // result is at least 0 and stays below 1, so callers can multiply by a count without reaching
    // it.
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Gives 0 to n - 1. For n of 1 or less it returns 0 without taking a number from the stream,
    // so a list that shrinks to one entry also shifts the draws after it.
    int below(int n) { return n <= 1 ? 0 : int(uniform() * n); }
    bool chance(double p) { return uniform() < p; }
    // The list must not be empty: below() would give 0 and the access would be out of range. The
    // reference returned points into the list, which has to outlive its use.
    template <typename T> const T &pick(const std::vector<T> &list)
    {
        return list[size_t(below(int(list.size())))];
    }

private:
    quint64 m_state;
};

// Draws indexes in proportion to their weights.
class Weighted
{
public:
    // Stores running totals instead of the weights, so that a draw is a binary search. Weights 55,
    // 10, 15 become 55, 65, 80. There must be at least one weight, and the total must be above 0
    // for the draw to mean anything.
    explicit Weighted(const std::vector<double> &weights)
    {
        m_cumulative.reserve(weights.size());
        double sum = 0;
        for (double w : weights)
            m_cumulative.push_back(sum += w);
    }
    int draw(Random &r) const
    {
        // With totals 55, 65, 80 and x = 60 the first total above x is the second, so the index is
        // 1. An entry of weight 0 has the same total as the one before it and is therefore passed
        // over; planRequests relies on that.
        const double x = r.uniform() * m_cumulative.back();
        const auto it = std::upper_bound(m_cumulative.begin(), m_cumulative.end(), x);
        // The cap keeps the index inside the list should x ever reach the last total.
        return int(std::min<qsizetype>(it - m_cumulative.begin(), qsizetype(m_cumulative.size()) - 1));
    }

private:
    std::vector<double> m_cumulative;
};

// Weights by rank: the k-th entry gets 1 / k^exponent. With an exponent of 1 the first three
// weights are 1, 0.5 and 0.33; a larger exponent favours the head of the list more. Whoever uses
// it must therefore keep its list in order of popularity.
std::vector<double> zipf(int n, double exponent)
{
    std::vector<double> w;
    for (int k = 1; k <= n; ++k)
        w.push_back(1.0 / std::pow(k, exponent));
    return w;
}

// ---- Names and master data ---------------------------------------------------------------------

const char *const BusiestSurname = "SANTOS";

// The position in this list is the popularity rank that planPatients feeds to zipf(), so
// reordering it changes how often each name comes up. The busiest surname is left out on purpose
// of its own share: adding it here would raise that share above the 7% planPatients gives it.
const std::vector<QString> &commonSurnames()
{
    static const std::vector<QString> list = [] {
        std::vector<QString> names;
        for (const char *n :
            { "REYES", "CRUZ", "BAUTISTA", "OCAMPO", "GARCIA", "MENDOZA", "TORRES", "TOMAS", "ANDRADA",
                "CASTILLO", "FLORES", "VILLANUEVA", "RAMOS", "CASTRO", "RIVERA", "AQUINO", "NAVARRO",
                "SALAZAR", "MERCADO", "AGUILAR", "DELA CRUZ", "DELA ROSA", "DEL ROSARIO", "GONZALES", "LOPEZ",
                "HERNANDEZ", "PEREZ", "SORIANO", "DOMINGO", "GUTIERREZ", "MARQUEZ", "PASCUAL", "SANTIAGO",
                "VALDEZ", "FERNANDEZ", "DIAZ", "MORALES", "ROXAS", "LIM", "TAN", "CO", "GO", "SY", "ONG",
                "CHUA", "DIMAGIBA", "MACARAEG", "PANGANIBAN", "MAGSAYSAY", "DIZON", "MANALO", "ESPINOSA",
                "SALVADOR", "ROSALES", "VILLAREAL", "CABRERA", "ILAGAN", "LACSON", "TOLENTINO", "ABAD",
                "AGBAYANI", "BELTRAN", "CAPISTRANO", "CORPUZ", "DAVID", "ESTRADA", "FAJARDO", "GATCHALIAN",
                "JAVIER", "LAUREL", "LEGASPI", "LUNA", "MACAPAGAL", "NATIVIDAD", "OLIVEROS", "PADILLA",
                "QUIMPO", "RAMIREZ", "SAMSON", "TAMAYO", "UMALI", "VELASCO", "YAP", "ZAMORA", "ALONZO",
                "BERNARDO", "CALDERON", "DE GUZMAN", "DE LEON", "EVANGELISTA", "FRANCISCO", "GALANG",
                "HIDALGO", "IGNACIO", "JIMENEZ", "LAGMAN", "MIRANDA", "NEPOMUCENO", "ORTIZ", "PINEDA" })
            names.push_back(QLatin1String(n));
        return names;
    }();
    return list;
}

// A rare surname made of syllables, so that the long tail holds thousands of names.
QString rareSurname(Random &r)
{
    // 20 first, 16 middle and 16 last syllables allow up to 5120 combinations. The empty middle
    // entry gives the shorter names, such as VI + DOR.
    static const std::vector<QString> first { "MA", "DA", "BA", "LA", "SA", "CA", "PA", "TA", "GA", "NA",
        "VI", "BO", "DU", "RE", "SI", "TU", "AL", "AN", "ES", "OR" };
    static const std::vector<QString> middle { "GA", "LI", "NO", "BA", "RA", "SU", "TO", "MI", "LO", "CU",
        "PE", "DI", "NGA", "YA", "WA", "" };
    static const std::vector<QString> last { "LONG", "BAN", "YAN", "NAS", "TOS", "RES", "DA", "NO", "LES",
        "GAN", "TAN", "DOR", "CIO", "RAL", "MAN", "SON" };
    return r.pick(first) + r.pick(middle) + r.pick(last);
}

// Unlike the other name lists this one is read as UTF-8, because one name has a letter outside
// ASCII; read as Latin-1 it would come out as two wrong characters.
const std::vector<QString> &femaleNames()
{
    static const std::vector<QString> list = [] {
        std::vector<QString> names;
        for (const char *n : { "MARIA", "ANA", "LIZA", "MARIBEL", "CRISTINA", "JOCELYN", "ROSALIE", "MARICEL",
                 "JENNIFER", "GRACE", "LOVELY", "ANGELICA", "KRISTINE", "MA. TERESA", "CARMELA", "DOLORES",
                 "LOURDES", "REMEDIOS", "CORAZON", "ELENA", "JOSEFINA", "MYRNA", "NORMA", "TERESITA", "AIMEE",
                 "BEA", "CLARISSA", "DIANA", "EVANGELINE", "FE", "GLORIA", "HAZEL", "IRENE", "JASMINE",
                 "KATHERINE", "LEA", "MICHELLE", "NIÑA", "PRINCESS", "ROWENA" })
            names.push_back(QString::fromUtf8(n));
        return names;
    }();
    return list;
}

// Used for patients, doctors and borrowers. The entries are plain ASCII, which is what makes the
// cheaper Latin-1 conversion right; a name with an accent would need the conversion femaleNames()
// uses.
const std::vector<QString> &maleNames()
{
    static const std::vector<QString> list = [] {
        std::vector<QString> names;
        for (const char *n : { "JOSE", "JUAN", "ERNESTO", "RAMON", "ANTONIO", "EDUARDO", "ROBERTO", "RICARDO",
                 "MANUEL", "FERDINAND", "ROMEO", "ROLANDO", "DANILO", "ARNEL", "JOEL", "MARK ANTHONY",
                 "JOHN PAUL", "CHRISTIAN", "JERICHO", "KENNETH", "ALVIN", "BENJAMIN", "CARLO", "DENNIS",
                 "EMMANUEL", "FELIPE", "GERARDO", "HONORIO", "ISIDRO", "JAIME", "LEONARDO", "MARIO", "NESTOR",
                 "OSCAR", "PEDRO", "RENATO", "SALVADOR", "TEODORO", "VICENTE", "WILFREDO" })
            names.push_back(QLatin1String(n));
        return names;
    }();
    return list;
}

const std::vector<QString> &towns()
{
    static const std::vector<QString> list { "PORT ALCINA", "SAN ISIDRO", "STA. MONICA", "BAYBAYIN",
        "MALIGAYA", "SAN ROQUE", "POBLACION", "LUNETA HEIGHTS", "RIVERSIDE", "MABINI" };
    return list;
}

// One entry of a price list. Requests refer to it by its index in the section's list, so those
// lists must not be reordered once requests are planned.
struct Exam
{
    QString itemId;
    QString description;
    double rate;
};

// A section's price list: the demo's exams and a few more of the kind a section offers.
std::vector<Exam> generatedExams(const Section &s)
{
    // A section whose code is not a key here gets an empty list from value(), and so no exams
    // beyond those the database has.
    static const QHash<QString, QStringList> names {
        { QStringLiteral("XR"),
            { "CHEST PA/LAT", "ABDOMEN SUPINE", "LUMBOSACRAL AP/LAT", "CERVICAL SPINE AP/LAT", "KNEE AP/LAT",
                "HAND AP/OBLIQUE", "PELVIS AP", "PARANASAL SINUSES", "SHOULDER AP", "FOOT AP/OBLIQUE" } },
        { QStringLiteral("CT"),
            { "CT CHEST PLAIN", "CT ABDOMEN WITH CONTRAST", "CT BRAIN WITH CONTRAST", "CT KUB STONE PROTOCOL",
                "CT ANGIOGRAPHY", "CT PELVIS" } },
        { QStringLiteral("US"),
            { "KUB ULTRASOUND", "HEPATOBILIARY ULTRASOUND", "THYROID ULTRASOUND", "BREAST ULTRASOUND",
                "SCROTAL ULTRASOUND", "PROSTATE ULTRASOUND" } },
        { QStringLiteral("MR"), { "MRI LUMBAR SPINE", "MRI KNEE", "MRI BRAIN WITH CONTRAST", "MRI PELVIS" } },
        { QStringLiteral("MM"), { "UNILATERAL MAMMOGRAPHY", "SPOT COMPRESSION VIEW" } },
        { QStringLiteral("OB"), { "BIOMETRY", "BIOPHYSICAL PROFILE", "TRANSVAGINAL ULTRASOUND" } },
        { QStringLiteral("NU"), { "BONE SCAN", "RENAL SCAN", "THYROID UPTAKE" } },
    };
    std::vector<Exam> exams;
    int number = 0;
    for (const QString &name : names.value(s.revenueId)) {
        ++number;
        // Identifiers count from 101, as in XR101. Multiplying by 7 modulo 11 scatters the prices
        // without a random draw: the first X-ray exam costs 300 + 150 * 7 = 1350, the second 300 +
        // 150 * 3 = 750. For the other sections 1500 is added, so the first CT exam costs 2850.
        exams.push_back({ QStringLiteral("%1%2").arg(s.revenueId).arg(100 + number), name,
            300.0 + 150.0 * ((number * 7) % 11) + (s.revenueId == QLatin1String("XR") ? 0 : 1500) });
    }
    return exams;
}

// Returns a reference to one of two static lists, so the caller may keep references into it.
// Neither list may become empty, since writeRequests picks from it.
const std::vector<QString> &findings(const QString &revenueId)
{
    static const std::vector<QString> xray { "No significant abnormality seen.",
        "Heart is not enlarged. Lungs are clear. Impression: normal chest.",
        "Minimal degenerative changes. Impression: spondylosis.",
        "Hazy densities in the right lower lung field. Impression: pneumonia, right lower lobe." };
    static const std::vector<QString> other { "Study within normal limits.",
        "A small well-defined lesion is seen; follow-up study is suggested.",
        "Findings are consistent with the clinical impression.",
        "No focal lesion is seen. Organs are of normal size and echo pattern." };
    return revenueId == QLatin1String("XR") ? xray : other;
}

// ---- Writing rows quickly ---------------------------------------------------------------------

QSqlQuery rawQuery(const SqlConnection &c)
{
    QSqlQuery q(c.database());
    // Forward-only results need not be cached by the driver. The price is that a result can be
    // read just once, from first row to last.
    q.setForwardOnly(true);
    return q;
}

// For statements without parameters. A failure becomes a DbError carrying the statement, so a
// failed index or setting ends the run with the text that caused it.
void rawExec(const SqlConnection &c, const QString &sql)
{
    QSqlQuery q = rawQuery(c);
    if (!q.exec(sql))
        throw DbError(q.lastError().text(), sql);
}

// Reads a whole result into memory as text, so it suits small catalogue queries. NULL becomes an
// empty string here and cannot be told apart from one.
QList<QStringList> rawRows(const SqlConnection &c, const QString &sql)
{
    QSqlQuery q = rawQuery(c);
    if (!q.exec(sql))
        throw DbError(q.lastError().text(), sql);
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row.append(q.value(i).toString());
        rows.append(row);
    }
    return rows;
}

// Many rows per statement through one prepared statement: the engines spend their time on the
// rows, not on parsing and round trips.
class BulkInsert
{
public:
    // Keeps references to the connection and to the row counter, so both must outlive the object.
    // Table and column names are put into the statement as they are, while the values are bound.
    BulkInsert(const SqlConnection &c, const QString &table, const QStringList &columns, qint64 &written)
        : m_c(c)
        , m_table(table)
        , m_columns(columns)
        , m_rowsPerStatement(std::clamp(int(999 / columns.size()), 1, 100))
        , m_written(written)
        , m_full(rawQuery(c))
    {
        m_values.reserve(columns.size() * m_rowsPerStatement);
        prepare(m_full, m_rowsPerStatement);
    }
    BulkInsert(const BulkInsert &) = delete;
    BulkInsert &operator=(const BulkInsert &) = delete;

    // Takes one row in the order of the column list given to the constructor. Rows collect in one
    // flat list and go to the database when a batch is full, so an error may surface many rows
    // after the row that caused it. The braces of the caller's list are evaluated left to right,
    // which keeps random draws written inside it in a fixed order.
    void add(std::initializer_list<QVariant> row)
    {
        // Checked in debug builds alone. In a release build a row of the wrong length would shift
        // the values of the rows after it into the wrong columns.
        Q_ASSERT(qsizetype(row.size()) == m_columns.size());
        for (const QVariant &v : row)
            m_values.append(v);
        if (m_values.size() == m_columns.size() * m_rowsPerStatement)
            run(m_full);
    }

    // Must be called after the last add(): there is no destructor that writes the rest, so rows
    // still in the buffer would be lost silently. Calling it with an empty buffer does nothing.
    void finish()
    {
        if (m_values.isEmpty())
            return;
        // The leftover rows need a statement with fewer placeholders than the prepared one. With
        // 90 rows per statement, 200 rows go in as 90, 90 and 20.
        QSqlQuery rest = rawQuery(m_c);
        prepare(rest, int(m_values.size() / m_columns.size()));
        run(rest);
    }

private:
    // For two columns and two rows this gives INSERT INTO t (a, b) VALUES (?,?),(?,?). The three
    // texts are filled in by one arg() call, so a percent sign in one of them is not taken for a
    // placeholder.
    QString sql(int rows) const
    {
        const QString one = QLatin1Char('(')
            + QStringList(m_columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(
                m_table, m_columns.join(QStringLiteral(", ")), QStringList(rows, one).join(QLatin1Char(',')));
    }
    void prepare(QSqlQuery &q, int rows) const
    {
        if (!q.prepare(sql(rows)))
            throw DbError(q.lastError().text(), sql(rows));
    }
    // Binds by position, so the buffer must hold exactly as many values as the query has
    // placeholders; add() and finish() see to that.
    void run(QSqlQuery &q)
    {
        for (qsizetype i = 0; i < m_values.size(); ++i)
            q.bindValue(int(i), m_values.at(i));
        // The table name goes into the error in place of the statement, which here would be little
        // more than a long run of question marks.
        if (!q.exec())
            throw DbError(q.lastError().text(), m_table);
        // Counts after a successful exec, so the shared counter covers written rows and not
        // buffered ones.
        m_written += m_values.size() / m_columns.size();
        m_values.clear();
    }

    const SqlConnection &m_c;
    QString m_table;
    QStringList m_columns;
    int m_rowsPerStatement;
    qint64 &m_written;
    QSqlQuery m_full;
    QVariantList m_values;
};

// Trimming each name lets the callers write a column list as one literal broken over several
// lines, with blanks after the commas.
QStringList columns(const QString &list)
{
    QStringList names;
    for (const QString &name : list.split(QLatin1Char(',')))
        names.append(name.trimmed());
    return names;
}

// Secondary indexes are dropped before the load and made again after it: building an index
// once is many times faster than keeping it up to date row by row. Primary keys stay.
class DeferredIndexes
{
public:
    // Collects the statements and changes nothing yet. They have to be read before drop(), because
    // the definitions leave the catalogue together with the indexes. Table names come as
    // DATABASE.table and are split at the first dot.
    DeferredIndexes(const SqlConnection &c, const QStringList &tables)
        : m_c(c)
    {
        for (const QString &table : tables) {
            const QString database = table.section(QLatin1Char('.'), 0, 0);
            const QString name = table.section(QLatin1Char('.'), 1);
            if (c.engine() == SqlConnection::Engine::SQLite) {
                // Each attached SQLite database has its own sqlite_master. Indexes that SQLite
                // made itself for PRIMARY KEY or UNIQUE constraints have no SQL text there and
                // cannot be dropped, so the NULL test leaves them out.
                for (const QStringList &ix : rawRows(c,
                         QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'index' "
                                        "AND lower(tbl_name) = lower('%2') AND sql IS NOT NULL")
                             .arg(database, name))) {
                    static const QRegularExpression indexName(
                        QStringLiteral(
                            "^(CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(IF\\s+NOT\\s+EXISTS\\s+)?)(\\w+\\.)?"),
                        QRegularExpression::CaseInsensitiveOption);
                    QString create = ix.at(1);
                    // The stored text names the index without its database, and run as it stands
                    // it would look in the main one. CREATE INDEX ix ON tbMaster becomes CREATE
                    // INDEX PATIENT_DATA.ix ON tbMaster; a qualifier already present is replaced.
                    create.replace(indexName, QStringLiteral("\\1%1.").arg(database));
                    m_drop.append(QStringLiteral("DROP INDEX %1.%2").arg(database, ix.at(0)));
                    m_create.append(create);
                }
            } else {
                // PostgreSQL folds unquoted names to lower case, hence lower(). An index that
                // backs a constraint carries the constraint's name and cannot be removed with DROP
                // INDEX, so the NOT EXISTS test skips it.
                for (const QStringList &ix : rawRows(c,
                         QStringLiteral(
                             "SELECT indexname, indexdef FROM pg_indexes i WHERE schemaname = "
                             "lower('%1') AND tablename = lower('%2') AND NOT EXISTS (SELECT 1 FROM "
                             "pg_constraint k WHERE k.conname = i.indexname)")
                             .arg(database, name))) {
                    m_drop.append(QStringLiteral("DROP INDEX %1.%2").arg(database.toLower(), ix.at(0)));
                    // The indexdef column is a complete CREATE INDEX statement with the schema in
                    // it, so it needs no rewriting.
                    m_create.append(ix.at(1));
                }
            }
        }
    }
    // From here until create() the tables have no secondary indexes, which includes the unique
    // ones among them: a duplicate they forbid shows up when create() builds them and not at the
    // insert.
    void drop() const
    {
        for (const QString &sql : m_drop)
            rawExec(m_c, sql);
    }
    // Runs the saved definitions in the order they were read. It stops at the first one that
    // fails, leaving the rest unbuilt.
    void create() const
    {
        for (const QString &sql : m_create)
            rawExec(m_c, sql);
    }

private:
    const SqlConnection &m_c;
    QStringList m_drop;
    QStringList m_create;
};

// The embedded engine writes fastest without a journal on disk and without waiting for the disk;
// the settings are put back afterwards.
class FastWrites
{
public:
    // Has to be constructed before the transaction begins, because SQLite does not change the
    // journal mode or the synchronous setting inside one. Being declared first in run() also makes
    // it the last to be destroyed, after the transaction object.
    explicit FastWrites(const SqlConnection &c)
        : m_c(c)
    {
        if (c.engine() != SqlConnection::Engine::SQLite) {
            // Gives CREATE INDEX more memory to sort in. Nothing is added to m_saved on this path,
            // so the destructor has nothing to undo and the value stays for the session.
            rawExec(c, QStringLiteral("SET maintenance_work_mem = '256MB'"));
            return;
        }
        for (const QString &db : SqlConnection::databaseNames()) {
            m_saved.append(
                QStringLiteral("PRAGMA %1.journal_mode = %2")
                    .arg(db, rawRows(c, QStringLiteral("PRAGMA %1.journal_mode").arg(db)).value(0).value(0)));
            m_saved.append(
                QStringLiteral("PRAGMA %1.synchronous = %2")
                    .arg(db, rawRows(c, QStringLiteral("PRAGMA %1.synchronous").arg(db)).value(0).value(0)));
            m_saved.append(
                QStringLiteral("PRAGMA %1.cache_size = %2")
                    .arg(db, rawRows(c, QStringLiteral("PRAGMA %1.cache_size").arg(db)).value(0).value(0)));
            // The rollback journal is kept in memory, so a rollback still works while the process
            // lives, but a crash in the middle of the load can leave the database files damaged.
            // That is a price for demo data, not for real records.
            rawExec(c, QStringLiteral("PRAGMA %1.journal_mode = MEMORY").arg(db));
            rawExec(c, QStringLiteral("PRAGMA %1.synchronous = OFF").arg(db));
            // A negative cache size is in KiB: 262144 KiB are 256 MiB for each database.
            rawExec(c, QStringLiteral("PRAGMA %1.cache_size = -262144").arg(db));
        }
    }
    ~FastWrites()
    {
        // Runs the queries directly instead of through rawExec(), which throws: an exception
        // leaving a destructor would end the program. A setting that cannot be put back is
        // therefore passed over without a message.
        for (const QString &sql : m_saved) {
            QSqlQuery q = rawQuery(m_c);
            q.exec(sql);
        }
    }
    FastWrites(const FastWrites &) = delete;
    FastWrites &operator=(const FastWrites &) = delete;

private:
    const SqlConnection &m_c;
    QStringList m_saved;
};

// ---- The plan -----------------------------------------------------------------------------------

struct Patient
{
    // The numbers run on from firstHospNum() in vector order, so patient i has 1000001 + i.
    QString hospNum;
    QString lastName;
    QString firstName;
    QString middleName;
    QString sex;
    QString birthDate;
    // Bit s stands for sections().at(s). Eight bits are enough for the seven sections the weights
    // and file columns are laid out for; planRequests sets the bits and writePatients turns them
    // into file numbers.
    quint8 sections = 0; // a bit per section with requests: the patient has that file number
};

// An out-patient visit or an admission. It refers to its patient by index in m_patients, and
// requests refer to it by index in m_registrations.
struct Registration
{
    int patient;
    bool admission;
    qint64 day; // Julian day
    // Discharge falls on day + stay, and that may lie after the last generated day: the patient is
    // then still in the ward. It is 0 for visits.
    int stay; // days, admissions
    QString idNum;
    QString roomId;
    QString doctor;
    QString patientClass;
    int firstRequest = 0;
    int requestCount = 0;
};

// A planned exam, held as small numbers rather than texts because there can be millions of them.
// The names, codes and prices are looked up through the indexes when the rows are written.
struct Request
{
    int registration;
    int section;
    // An index into m_exams[section], so it has a meaning only together with the section.
    int exam;
    qint64 day;
    // Second of the day, 0 to 86399.
    int second;
    char status; // 'R' released, 'C' cancelled, 'X' open
    int slip; // the section's counter value
};

// The seconds must lie between 0 and 86399, as nothing is carried over into the day; callers cap
// or split them first. 45296 gives 12:34:56. The fixed-width text sorts in order of time and does
// not depend on the locale.
QString isoText(qint64 julianDay, int second)
{
    const QDate d = QDate::fromJulianDay(julianDay);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
        second / 3600, second / 60 % 60, second % 60);
    return QString::fromLatin1(text);
}

// Gives the surname, the first name and the middle initial with a full stop, as in REYES, ANA C.
QString displayName(const Patient &p)
{
    return QStringLiteral("%1, %2 %3.").arg(p.lastName, p.firstName, p.middleName.left(1));
}

// Rounds to the nearest whole number but never below 1, because the planning code indexes into
// lists that must have an entry. 60000 at a scale of 0.001 gives 60; 200000 at 0.000001 would
// round to 0 and gives 1.
qint64 scaled(double scale, qint64 full)
{
    return std::max<qint64>(1, std::llround(double(full) * scale));
}

// The numbers of patients, visits, admissions and requests a scale asks for, but for the patient of
// many requests.
Counts everyOtherPatient(double scale)
{
    Counts c;
    c.patients = scaled(scale, 200000);
    c.outPatients = scaled(scale, 300000);
    c.inPatients = scaled(scale, 60000);
    // Requests may not be fewer than registrations, since each registration gets one first. At a
    // scale of 0.1 that is 100000 requests for 36000 registrations; at tiny scales, where the
    // others are held at 1, the larger value takes over.
    c.requests = std::max(scaled(scale, 1000000), c.outPatients + c.inPatients);
    return c;
}

// The rows from `firstOwn` on draw from a stream of their own (`own`, in place of `shared` while they
// are written), so that every row before them is what the seed gave without them.
class OwnDraws
{
public:
    // Holds references to both generators, which must outlive it. The state is exchanged inside
    // the shared generator itself, so helpers such as someDay() and someSecond() follow the switch
    // without knowing of it.
    OwnDraws(Random &shared, Random &own, size_t firstOwn)
        : m_shared(shared)
        , m_own(own)
        , m_firstOwn(firstOwn)
    {
    }
    // Gives both streams back their places. The next phase goes on in the shared stream right
    // after the last ordinary row, and the other stream keeps the position it has reached for its
    // own next use.
    ~OwnDraws()
    {
        if (m_swapped)
            std::swap(m_shared, m_own);
    }
    OwnDraws(const OwnDraws &) = delete;
    OwnDraws &operator=(const OwnDraws &) = delete;

    // Call it at the head of each pass, before the first draw for that row, with row numbers going
    // up. The exchange happens once, at the first row from m_firstOwn on; a draw made before the
    // call would come from the wrong stream.
    void at(size_t row)
    {
        if (!m_swapped && row >= m_firstOwn) {
            std::swap(m_shared, m_own);
            m_swapped = true;
        }
    }

private:
    Random &m_shared;
    Random &m_own;
    size_t m_firstOwn;
    bool m_swapped = false;
};

class Generator
{
public:
    // Keeps references to the connection and the options, so both must live until run() has
    // returned. The second stream's seed is derived from the first, so one seed fixes both.
    Generator(const SqlConnection &c, const Options &o)
        : m_c(c)
        , m_o(o)
        , m_r(o.seed)
        , m_own(o.seed ^ 0x5f0d1e5ULL)
        , m_counts(everyOtherPatient(o.scale))
    {
        // The five years end with the end date and include it: for 2024-12-31 the first day is
        // 2020-01-01. An invalid end date gets this far and is refused by check() before the days
        // are used.
        m_firstDay = o.endDate.addYears(-5).addDays(1).toJulianDay();
        m_lastDay = o.endDate.toJulianDay();
    }

    // The order matters throughout. Each plan step uses the vectors of the steps before it, and
    // the patient of many requests comes last because it continues their numbers. writeRequests()
    // must run before writeWardAndDesk() and writeFilms(), which compute request numbers from the
    // base it sets. It is meant for one call per object, since the vectors and counts add up.
    Counts run()
    {
        check();
        tell(QStringLiteral("Planning %1 patients, %2 registrations, %3 requests")
                 .arg(m_counts.patients)
                 .arg(m_counts.outPatients + m_counts.inPatients)
                 .arg(m_counts.requests));
        planMasterData();
        planPatients();
        planRegistrations();
        planRequests();
        planPatientOfManyRequests();

        // Three scopes in a deliberate order: settings first, then the transaction, then the index
        // list. An exception before commit() skips the commit, and the destructor of the settings
        // object still puts them back.
        const FastWrites fast(m_c);
        Transaction t(m_c);
        const DeferredIndexes indexes(m_c, bulkTables());
        indexes.drop();
        writeMasterData();
        writePatients();
        writeRegistrations();
        writeRequests();
        writeWardAndDesk();
        writeFilms();
        advanceSlipCounters();
        tell(QStringLiteral("Indexing"));
        // The indexes are built inside the transaction, so the rows and the indexes over them are
        // committed together.
        indexes.create();
        tell(QStringLiteral("Committing"));
        t.commit();
        // What the server's autovacuum or SQLite's optimize would do later anyway; measured
        // without statistics, plans would depend on when the measurement ran.
        tell(QStringLiteral("Analysing"));
        HospitalDb::refreshStatistics(m_c);
        return m_counts;
    }

private:
    // The hospital number of the first generated patient; the others follow it.
    static QString firstHospNum() { return QStringLiteral("1000001"); }

    // Progress reporting is optional: with no callback set, the messages go nowhere.
    void tell(const QString &what) const
    {
        if (m_o.progress)
            m_o.progress(what);
    }

    // Runs before anything is planned or written, so a refusal leaves the database as it was.
    void check() const
    {
        if (m_o.scale <= 0 || m_o.scale > 10)
            throw RadError(QStringLiteral("The scale must be above 0 and at most 10."));
        if (!m_o.endDate.isValid())
            throw RadError(QStringLiteral("The end date is not a date."));
        // Without departments there would be no price lists and slip counters to continue from.
        if (m_c.scalar(QStringLiteral("SELECT COUNT(*) FROM RADIOLOGY.tbRadiologyRevenues")).toInt() == 0)
            throw RadError(
                QStringLiteral("The database has no departments: create it with demo data first."));
        // Requests and results the demo holds stay, and the generated ones follow their numbers;
        // generated patients already there are a second run, which would add the same numbers again.
        if (m_c.scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA.tbMaster WHERE HospNum = ?"),
                   { firstHospNum() })
                .toInt()
            > 0)
            throw RadError(
                QStringLiteral("The database already holds generated patients: generate into a new "
                               "demo database."));
    }

    // Names the tables whose indexes are dropped for the load. A table left out still loads
    // correctly, just more slowly, since its indexes are kept up row by row. A table must not be
    // listed twice, or its indexes would be dropped twice and the second DROP would fail. Doctors,
    // rooms and prices are few and are not listed.
    QStringList bulkTables() const
    {
        QStringList tables { QStringLiteral("PATIENT_DATA.tbMaster"),
            QStringLiteral("PATIENT_DATA.tbOutPatient"), QStringLiteral("PATIENT_DATA.tbPatient"),
            QStringLiteral("PATIENT_DATA.tbPatient2"), QStringLiteral("PATIENT_DATA.tbPatientAccount"),
            QStringLiteral("RADIOLOGY.tbRadiologyRequests"), QStringLiteral("RADIOLOGY.tbRadiologyResults"),
            QStringLiteral("STATION.tbNurseRequestItems"), QStringLiteral("STATION.tbNurseCommunicationFile"),
            QStringLiteral("PATIENT_DATA.tbOPDCommunicationFile"),
            QStringLiteral("RADIOLOGY.tbRadioSchedule"), QStringLiteral("RADIOLOGY.tbUltraAppointment"),
            QStringLiteral("STATION.tbNurseDischargeNotice"), QStringLiteral("BILLING.tbCashAssessment"),
            QStringLiteral("RADIOLOGY.tbRadioRequestFilms"),
            QStringLiteral("RADIOLOGY.tbRadioBorrowedFilms") };
        for (const Section &s : sections())
            tables << QStringLiteral("RADIOLOGY.") + s.requestTable
                   << QStringLiteral("RADIOLOGY.") + s.resultTable;
        return tables;
    }

    // A day of the five years; more recent days are busier, as a hospital grows.
    qint64 someDay()
    {
        // Turns an even draw into one that leans towards 1. A draw of 0 gives 0 and a draw of 1
        // would give 2 * (1.5 - 1) = 1; a draw of 0.5 gives about 0.55. The density rises evenly
        // from 0.8 to 1.2, so the last days are half as busy again as the first.
        const double t = 2.0 * (std::sqrt(1.0 + 1.25 * m_r.uniform()) - 1.0);
        // The cap keeps the result from passing the last day if the product rounds up.
        qint64 day = m_firstDay
            + std::min<qint64>(qint64(t * double(m_lastDay - m_firstDay + 1)), m_lastDay - m_firstDay);
        // Sundays are quiet.
        if (QDate::fromJulianDay(day).dayOfWeek() == 7 && m_r.chance(0.6))
            day = day > m_firstDay ? day - 1 : day + 1;
        return day;
    }

    // Office hours mostly, some at night.
    int someSecond()
    {
        // With 85% probability the hour is 7 to 17, otherwise 0 to 23. The highest result is 23 *
        // 3600 + 3599 = 86399, still within the day.
        const int hour = m_r.chance(0.85) ? 7 + m_r.below(11) : m_r.below(24);
        return hour * 3600 + m_r.below(3600);
    }

    // Fills m_exams, m_newExams and m_examWeights with one entry per section, in the order of
    // sections(); later code uses the section number as the index into each. The rows the database
    // has are read, and the additions are just remembered for writeMasterData().
    void planMasterData()
    {
        for (const Section &s : sections()) {
            std::vector<Exam> exams;
            // The sorting is needed for repeatable results: the position in the list sets the
            // weight, and without ORDER BY the database could return the rows in another order.
            const Rows demo
                = m_c.query(QStringLiteral("SELECT ItemID, Description, RateA FROM "
                                           "RADIOLOGY.tbBillExamListing WHERE RevenueID = ? ORDER BY ItemID"),
                    { s.revenueId });
            for (const QVariantList &row : demo.data())
                exams.push_back({ row.at(0).toString(), row.at(1).toString(), row.at(2).toDouble() });
            const std::vector<Exam> more = generatedExams(s);
            m_newExams.push_back(more);
            // The exams from the database come first and so get the higher weights. The combined
            // list must have at least one exam, or the draw from its weights in planRequests()
            // would have nothing to choose from.
            exams.insert(exams.end(), more.begin(), more.end());
            m_exams.push_back(exams);
            m_examWeights.emplace_back(zipf(int(exams.size()), 1.1));
        }
        // Gives D1001 to D1150 for the referring doctors and D0002 to D0006 for the radiologists.
        // D0001, which writeRequests() also names as a reader, is not in either list and so is not
        // inserted by writeMasterData().
        for (int i = 1; i <= 150; ++i)
            m_doctors.push_back(QStringLiteral("D%1").arg(1000 + i));
        for (int i = 2; i <= 6; ++i)
            m_radiologists.push_back(QStringLiteral("D%1").arg(i, 4, 10, QLatin1Char('0')));
        // The rooms are W-101 to W-140, and the same for P and ICU. The part before the hyphen
        // doubles as the station code, which later methods cut out again, so the prefix must not
        // contain a hyphen.
        for (const char *ward : { "W", "P", "ICU" }) {
            for (int i = 1; i <= 40; ++i)
                m_rooms.push_back(QStringLiteral("%1-%2").arg(QLatin1String(ward)).arg(100 + i));
        }
    }

    // Draws each patient's identity and, in m_patientWeights, how strongly the patient attracts
    // visits and requests. The two vectors run in parallel.
    void planPatients()
    {
        const Weighted common(zipf(int(commonSurnames().size()), 0.9));
        m_patients.resize(size_t(m_counts.patients));
        m_patientWeights.resize(m_patients.size());
        for (size_t i = 0; i < m_patients.size(); ++i) {
            Patient &p = m_patients[i];
            p.hospNum = QString::number(firstHospNum().toLongLong() + qint64(i));
            const double u = m_r.uniform();
            // One draw splits three ways: 7% get the busiest surname, 65% a common one by rank and
            // 28% one made of syllables.
            p.lastName = u < 0.07 ? QLatin1String(BusiestSurname)
                : u < 0.72        ? commonSurnames()[size_t(common.draw(m_r))]
                                  : rareSurname(m_r);
            const bool female = m_r.chance(0.55);
            p.sex = female ? QStringLiteral("F") : QStringLiteral("M");
            p.firstName = m_r.pick(female ? femaleNames() : maleNames());
            p.middleName = m_r.chance(0.7) ? commonSurnames()[size_t(common.draw(m_r))] : rareSurname(m_r);
            // 15% are children of 0 to 14. The others are 15 to 94, and the power above 1 leans
            // towards the younger: a draw of 0.5 gives 0.406 * 80 = 32, so an age of 47.
            const int age = m_r.chance(0.15) ? m_r.below(15) : 15 + int(std::pow(m_r.uniform(), 1.3) * 80);
            // A year counts as 365 days here, so the age is approximate by some days. The further
            // 0 to 364 days spread the birthdays over the year.
            p.birthDate = isoText(m_lastDay - age * 365 - m_r.below(365), 0);
            // Most patients come once or twice; a few come every week for years.
            const double tier = m_r.uniform();
            // 0.1% of the patients weigh 300, 1.9% weigh 30, 10% weigh 4 and the rest 1.
            m_patientWeights[i] = tier < 0.001 ? 300 : tier < 0.02 ? 30 : tier < 0.12 ? 4 : 1;
        }
        // Makes sure of one patient with the highest weight even when there are too few patients
        // for the 0.1% to turn one up. With a single patient the index is 0.
        m_patientWeights[m_patients.size() / 3] = 300;
    }

    // Creates the visits and admissions, sorts them by day and numbers them. After this the
    // positions in m_registrations are final, because requests refer to them.
    void planRegistrations()
    {
        const qint64 total = m_counts.outPatients + m_counts.inPatients;
        // Marks exactly the wanted number of admissions and shuffles the marks, instead of drawing
        // each one by chance; the totals in m_counts therefore hold exactly.
        std::vector<char> admission(size_t(total), 0);
        std::fill(admission.begin(), admission.begin() + m_counts.inPatients, 1);
        for (qint64 i = total - 1; i > 0; --i)
            std::swap(admission[size_t(i)], admission[size_t(m_r.below(int(i + 1)))]);
        std::vector<int> order(m_patients.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        // Counts on at least one patient, which scaled() ensures: for an empty vector the unsigned
        // size minus 1 would wrap around to a huge number.
        for (size_t i = order.size() - 1; i > 0; --i)
            std::swap(order[i], order[size_t(m_r.below(int(i + 1)))]);
        const Weighted byPatient(m_patientWeights);
        m_registrations.reserve(size_t(total));
        for (qint64 i = 0; i < total; ++i) {
            Registration g;
            // The first registrations go through the shuffled patients once, so each patient gets
            // at least one; there are never fewer registrations than patients. The rest are drawn
            // by weight, which is where the frequent patients get their many visits.
            g.patient = i < qint64(order.size()) ? order[size_t(i)] : byPatient.draw(m_r);
            g.admission = admission[size_t(i)];
            g.day = someDay();
            // An admission lasts 1 to 10 days.
            g.stay = g.admission ? 1 + m_r.below(10) : 0;
            g.doctor = m_doctors[size_t(m_r.below(int(m_doctors.size())))];
            g.roomId = g.admission ? m_rooms[size_t(m_r.below(int(m_rooms.size())))] : QString();
            const double u = m_r.uniform();
            // 70% P, 15% S and 15% H. The class decides on later rows: H brings an account with an
            // HMO name, and P brings cash assessments for visits.
            g.patientClass = u < 0.7 ? QStringLiteral("P")
                : u < 0.85           ? QStringLiteral("S")
                                     : QStringLiteral("H");
            m_registrations.push_back(g);
        }
        // Numbers follow the days: out-patient visits yymmmmmmB, admissions yynnnnn.
        std::stable_sort(m_registrations.begin(), m_registrations.end(),
            [](const Registration &a, const Registration &b) { return a.day < b.day; });
        // Counts per two-digit year, starting from 0. The first visit of 2024 becomes 24000001B
        // and the first admission 2400001. The widths are minimums, so a larger count gets more
        // digits and is not cut.
        QHash<int, int> visits;
        QHash<int, int> admissions;
        for (Registration &g : m_registrations) {
            const int year = QDate::fromJulianDay(g.day).year() % 100;
            if (g.admission)
                g.idNum = QStringLiteral("%1%2")
                              .arg(year, 2, 10, QLatin1Char('0'))
                              .arg(++admissions[year], 5, 10, QLatin1Char('0'));
            else
                g.idNum = QStringLiteral("%1%2B")
                              .arg(year, 2, 10, QLatin1Char('0'))
                              .arg(++visits[year], 6, 10, QLatin1Char('0'));
        }
    }

    // Spreads the requests over the registrations in two steps, first one each and then the
    // remainder by weight, and afterwards gives each request its section, exam, time, slip and
    // status.
    void planRequests()
    {
        // Every registration has a request, but under the heavier skew a third have none.
        qint64 withRequests = 0;
        for (Registration &g : m_registrations) {
            // The draw happens under the heavier skew alone, so the same seed gives different
            // streams with and without that option.
            g.requestCount = m_o.heavySkew && m_r.chance(1.0 / 3) ? 0 : 1;
            withRequests += g.requestCount;
        }
        const qint64 total = std::max<qint64>(m_counts.requests, withRequests);
        std::vector<double> weights;
        weights.reserve(m_registrations.size());
        for (const Registration &g : m_registrations)
            weights.push_back(
                g.requestCount * m_patientWeights[size_t(g.patient)] * (g.admission ? 3.0 : 1.0));
        const Weighted byRegistration(weights);
        for (qint64 i = withRequests; i < total; ++i)
            ++m_registrations[size_t(byRegistration.draw(m_r))].requestCount;

        // X-ray most, then ultrasound and CT.
        const Weighted bySection(std::vector<double> { 55, 10, 15, 5, 5, 6, 4 });
        std::vector<int> slipCounters;
        // The counters continue from what the database holds. They are advanced in memory here and
        // written back by advanceSlipCounters() at the end.
        for (const Section &s : sections())
            slipCounters.push_back(
                m_c.scalar(QStringLiteral("SELECT %1 FROM RADIOLOGY.%2").arg(s.slipColumn, s.slipTable))
                    .toInt());
        m_requests.reserve(size_t(total));
        // Makes the last three days, the end date included, the period of mostly open requests.
        const qint64 openSince = m_lastDay - 2;
        for (size_t gi = 0; gi < m_registrations.size(); ++gi) {
            Registration &g = m_registrations[gi];
            g.firstRequest = int(m_requests.size());
            int section = -1;
            qint64 day = g.day;
            int second = someSecond();
            for (int k = 0; k < g.requestCount; ++k) {
                Request q;
                q.registration = int(gi);
                // After the first request, half of the others stay on the slip before them, with
                // its section, day and number. The test of the section keeps the first request
                // from joining a slip that does not exist.
                const bool sameSlip = section >= 0 && m_r.chance(0.5);
                if (!sameSlip) {
                    section = bySection.draw(m_r);
                    if (g.admission) {
                        // Each new slip of an admission gets its own day within the stay and its
                        // own time; the days need not go up from slip to slip. A stay that runs
                        // past the end is cut off at the last day. Visits keep their one day and
                        // starting time.
                        day = std::min(g.day + m_r.below(g.stay), m_lastDay);
                        second = someSecond();
                    }
                    ++slipCounters[size_t(section)];
                }
                q.section = section;
                q.exam = m_examWeights[size_t(section)].draw(m_r);
                q.day = day;
                // Requests of one registration lie a minute apart, and the cap stops late ones
                // from running into the next day.
                q.second = std::min(second + k * 60, 86399);
                // The counter holds the next free number. If it stands at 500, a new slip raises
                // it to 501 and its requests get 500, as do the ones that join the slip.
                q.slip = slipCounters[size_t(section)] - 1;
                // The last days' requests are mostly open; under the heavier skew some of every
                // year were never charged either.
                if (day >= openSince)
                    q.status = m_r.chance(0.7) ? 'X' : 'R';
                else if (m_o.heavySkew && m_r.chance(0.1))
                    q.status = 'X';
                else
                    q.status = m_r.chance(0.04) ? 'C' : 'R';
                // The bit is set whatever the status, so a cancelled request also gives the
                // patient a file number in that section.
                m_patients[size_t(g.patient)].sections |= quint8(1u << section);
                m_requests.push_back(q);
            }
        }
        m_slipCounters = slipCounters;
        m_counts.requests = qint64(m_requests.size());
        m_counts.results = 0;
        for (const Request &q : m_requests)
            m_counts.results += q.status == 'R';
        // The number of slips is how far the counters have moved. The database still has the old
        // values at this point, so reading them again gives the start.
        m_counts.chargeSlips = 0;
        for (qsizetype s = 0; s < sections().size(); ++s)
            m_counts.chargeSlips += slipCounters[size_t(s)]
                - m_c.scalar(QStringLiteral("SELECT %1 FROM RADIOLOGY.%2")
                                 .arg(sections().at(s).slipColumn, sections().at(s).slipTable))
                      .toInt();
    }

    // One patient comes for an X-ray about twice a week through the five years: ManyRequests
    // out-patient visits of one X-ray request each. Drawn from a stream
    // of their own and listed after every other patient, visit and request, so that those are what
    // the seed gave without them; the visits and slips are numbered after the others.
    void planPatientOfManyRequests()
    {
        OwnDraws draws(m_r, m_own, 0);
        // The limit of 0 makes this call exchange the streams at once, and the destructor changes
        // them back at the end of the method.
        draws.at(0); // every draw here is of the patient's own stream
        // The sizes before anything is appended mark where this patient's rows begin. The write
        // methods hand these marks to OwnDraws, so they must be taken before the first push_back.
        m_firstOwnPatient = m_patients.size();
        m_firstOwnRegistration = m_registrations.size();
        m_firstOwnRequest = m_requests.size();
        int xray = 0;
        // There is no test for the end of the list, so an XR section has to exist.
        while (sections().at(xray).revenueId != QLatin1String("XR"))
            ++xray;
        Patient p;
        p.hospNum = QString::number(firstHospNum().toLongLong() + qint64(m_patients.size()));
        p.lastName = rareSurname(m_r);
        p.firstName = m_r.pick(femaleNames());
        p.middleName = rareSurname(m_r);
        p.sex = QStringLiteral("F");
        p.birthDate = isoText(m_lastDay - 60 * 365 - m_r.below(365), 0);
        p.sections = quint8(1u << xray);
        // No entry is added to m_patientWeights: the draws by patient are over, and that vector
        // stays one shorter than m_patients from here on.
        m_patients.push_back(p);
        // Recounts the visits of each year so that the new ones continue the numbers
        // planRegistrations() gave. Admissions add 0, as they have a series of their own.
        QHash<int, int> visits;
        for (const Registration &g : m_registrations)
            visits[QDate::fromJulianDay(g.day).year() % 100] += g.admission ? 0 : 1;
        const qint64 days = m_lastDay - m_firstDay + 1;
        const qint64 openSince = m_lastDay - 2;
        for (int k = 0; k < ManyRequests; ++k) {
            // Cuts the five years into equal slots and puts one visit into each. With 1826 days
            // and, say, 500 visits a slot is 3 days: visit 1 starts at day 1826 * 1 / 500 = 3 and
            // moves on by 0 to 2 days. The visits thus come in order of date and end within the
            // range.
            Registration g { int(m_patients.size()) - 1, false,
                m_firstDay + days * k / ManyRequests + m_r.below(int(days / ManyRequests)), 0, {}, {},
                m_doctors[size_t(m_r.below(int(m_doctors.size())))], QStringLiteral("P"),
                int(m_requests.size()), 1 };
            const int year = QDate::fromJulianDay(g.day).year() % 100;
            g.idNum = QStringLiteral("%1%2B")
                          .arg(year, 2, 10, QLatin1Char('0'))
                          .arg(++visits[year], 6, 10, QLatin1Char('0'));
            // The registration index is the current size because the registration is appended
            // after this. The post-increment takes the next free slip and leaves the counter on
            // the one after it, as in planRequests(). The draws inside the braces run left to
            // right.
            Request q { int(m_registrations.size()), xray, m_examWeights[size_t(xray)].draw(m_r), g.day,
                someSecond(), 'R', m_slipCounters[size_t(xray)]++ };
            // The same shares of open, cancelled and released requests as in planRequests(); a
            // change to one should be made to the other.
            if (q.day >= openSince)
                q.status = m_r.chance(0.7) ? 'X' : 'R';
            else if (m_o.heavySkew && m_r.chance(0.1))
                q.status = 'X';
            else
                q.status = m_r.chance(0.04) ? 'C' : 'R';
            m_counts.results += q.status == 'R';
            m_registrations.push_back(g);
            m_requests.push_back(q);
        }
        // Must add the same amounts as planned(), or the announced and the generated numbers would
        // differ.
        ++m_counts.patients;
        m_counts.outPatients += ManyRequests;
        m_counts.requests += ManyRequests;
        m_counts.chargeSlips += ManyRequests;
    }

    void writeMasterData()
    {
        tell(QStringLiteral("Writing the price list, doctors and rooms"));
        // Inserts just the added exams; those read from the database are there already. m_newExams
        // has one list per section, so its index gives the section.
        for (size_t s = 0; s < m_newExams.size(); ++s) {
            for (const Exam &e : m_newExams[s]) {
                QVariantList values { sections().at(qsizetype(s)).revenueId, e.itemId, e.description };
                // The values must follow the column list: five rates, five reader fees, five
                // professional fees. For a rate of 1350 the rates go 1350, 1485 and so on up to
                // 1890, the reader fees start at 270 and the professional fees are 202.5
                // throughout.
                for (int i = 0; i < 5; ++i)
                    values << e.rate * (1 + 0.1 * i);
                for (int i = 0; i < 5; ++i)
                    values << e.rate * 0.2 * (1 + 0.1 * i);
                for (int i = 0; i < 5; ++i)
                    values << e.rate * 0.15;
                values << sections().at(qsizetype(s)).revenueId;
                m_c.execute(
                    QStringLiteral(
                        "INSERT INTO RADIOLOGY.tbBillExamListing (RevenueID, ItemID, Description, RateA, "
                        "RateB, RateC, RateD, RateE, ReaderFeeA, ReaderFeeB, ReaderFeeC, ReaderFeeD, "
                        "ReaderFeeE, ProfFeeA, ProfFeeB, ProfFeeC, ProfFeeD, ProfFeeE, SectionID, FixRate, "
                        "Classification, isFreeItem, ChargeCount, isEmailCharge, Status) VALUES (?, ?, ?, "
                        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', 'A', '0', 0, '0', 'A')"),
                    values);
                // These rows do not go through BulkInsert, which counts its own, so they are
                // counted here.
                ++m_counts.rows;
            }
        }
        BulkInsert doctors(m_c, QStringLiteral("BUILD_FILE.tbCoDoctor"),
            columns("DoctorID, Radiologist, Title, LastName, FirstName, MiddleName"), m_counts.rows);
        for (const QString &id : m_doctors)
            doctors.add({ id, QStringLiteral("N"), QStringLiteral("M.D."), m_r.pick(commonSurnames()),
                m_r.pick(maleNames()), m_r.pick(commonSurnames()) });
        for (const QString &id : m_radiologists)
            doctors.add({ id, QStringLiteral("Y"), QStringLiteral("M.D., FPCR"), m_r.pick(commonSurnames()),
                m_r.pick(femaleNames()), m_r.pick(commonSurnames()) });
        doctors.finish();
        BulkInsert rooms(
            m_c, QStringLiteral("BUILD_FILE.tbCoRoom"), columns("RoomID, RoomClassID"), m_counts.rows);
        // The room classes go round from A to E by position in the list.
        for (size_t i = 0; i < m_rooms.size(); ++i)
            rooms.add({ m_rooms[i], QString(QLatin1Char(char('A' + i % 5))) });
        rooms.finish();
    }

    void writePatients()
    {
        tell(QStringLiteral("Writing %1 patients").arg(m_patients.size()));
        BulkInsert master(m_c, QStringLiteral("PATIENT_DATA.tbMaster"),
            columns(
                "HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, TelNum, HouseStreet, "
                "Barangay, ZipCode, Town, Province, MSSClassification, XRayNum, UltraNum, CTNum, MRINum, "
                "MAMMONum, OBNum, NucNum"),
            m_counts.rows);
        // File numbers by section, in the order of sections(): XR CT US MR MM OB NU.
        static const int fileColumn[]
            = { 0, 2, 1, 3, 4, 5, 6 }; // XRayNum UltraNum CTNum MRINum MAMMONum OBNum NucNum
        OwnDraws draws(m_r, m_own, m_firstOwnPatient);
        for (size_t i = 0; i < m_patients.size(); ++i) {
            draws.at(i);
            const Patient &p = m_patients[i];
            // A null entry means that the patient has no requests in that section. Otherwise the
            // file number is the section's suffix, a hyphen and the hospital number without its
            // first digit: 1000001 ends in 000001.
            QVariant files[7];
            for (int s = 0; s < 7; ++s) {
                if (p.sections & (1u << s))
                    files[fileColumn[s]]
                        = sections().at(s).refNumSuffix + QLatin1Char('-') + p.hospNum.mid(1);
            }
            master.add({ p.hospNum, p.lastName, p.firstName, p.middleName, p.sex, p.birthDate,
                m_r.chance(0.5) ? QStringLiteral("M") : QStringLiteral("S"),
                QStringLiteral("09%1").arg(m_r.next() % 1000000000ULL, 9, 10, QLatin1Char('0')),
                QStringLiteral("%1 RIZAL ST.").arg(1 + m_r.below(900)),
                QStringLiteral("BRGY. %1").arg(1 + m_r.below(60)),
                QStringLiteral("%1").arg(4000 + m_r.below(100)), m_r.pick(towns()), QStringLiteral("ALCINA"),
                QStringLiteral("C"), files[0], files[1], files[2], files[3], files[4], files[5], files[6] });
        }
        master.finish();
    }

    // Writes visits and admissions to their own tables, with the rows that go along with them. The
    // five inserts fill at different rates, so each one needs its own finish() at the end.
    void writeRegistrations()
    {
        tell(QStringLiteral("Writing %1 registrations").arg(m_registrations.size()));
        BulkInsert outPatients(m_c, QStringLiteral("PATIENT_DATA.tbOutPatient"),
            columns("IDNum, HospNum, DoctorID1, OPDStatus, Latecharges, Parvisa, PatientClass, RateType, "
                    "AdmDate, DcrDate, BillingDate"),
            m_counts.rows);
        BulkInsert admissions(m_c, QStringLiteral("PATIENT_DATA.tbPatient"),
            columns("IDNum, HospNum, AttendingDR1, RoomID, StationID, Latecharges, PatientClass, PackageID, "
                    "AdmDate, DcrDate, BillingDate"),
            m_counts.rows);
        BulkInsert admissions2(
            m_c, QStringLiteral("PATIENT_DATA.tbPatient2"), columns("IDNum, AdmissionTypeID"), m_counts.rows);
        BulkInsert accounts(m_c, QStringLiteral("PATIENT_DATA.tbPatientAccount"),
            columns("IDNum, AccountNum, Company, HMOClass, SpecialHMO, FundCompany, OldBalance"),
            m_counts.rows);
        BulkInsert notices(m_c, QStringLiteral("STATION.tbNurseDischargeNotice"),
            columns("IdNum, RevenueID, NoticeDate, Cleared"), m_counts.rows);
        OwnDraws draws(m_r, m_own, m_firstOwnRegistration);
        for (size_t i = 0; i < m_registrations.size(); ++i) {
            draws.at(i);
            const Registration &g = m_registrations[i];
            const Patient &p = m_patients[size_t(g.patient)];
            const bool hmo = g.patientClass == QLatin1String("H");
            // A stay that ended before the last day is billed, but for one in twenty.
            const qint64 discharged = g.day + g.stay;
            // A stay that ends on the last day or later counts as still running and gets neither a
            // discharge nor a billing date. A visit has a stay of 0, so the visits of the last day
            // stay open too.
            const bool ended = discharged < m_lastDay;
            const QVariant admitted = isoText(g.day, someSecond());
            const QVariant left
                = ended ? QVariant(isoText(discharged, 36000 + m_r.below(20000))) : QVariant();
            // Billing comes on the day of discharge or the day after, but not after the last day.
            // The chance is tested for ended stays alone, so running ones take no number from the
            // stream.
            const QVariant billed = ended && m_r.chance(0.95)
                ? QVariant(isoText(std::min(discharged + m_r.below(2), m_lastDay), 50000 + m_r.below(20000)))
                : QVariant();
            if (g.admission) {
                admissions.add(
                    { g.idNum, p.hospNum, g.doctor, g.roomId, g.roomId.section(QLatin1Char('-'), 0, 0),
                        QStringLiteral("0"), g.patientClass, QVariant(), admitted, left, billed });
                admissions2.add({ g.idNum, m_r.chance(0.25) ? QStringLiteral("ER") : QStringLiteral("REG") });
                // Discharges of the last eight days leave a notice for one of the first three
                // sections. Those of the last day and the day before are not yet cleared: with the
                // last day the 31st, the 30th and 31st get N and the 24th to the 29th get Y.
                if (discharged >= m_lastDay - 7 && discharged <= m_lastDay)
                    notices.add({ g.idNum, sections().at(m_r.below(3)).revenueId, isoText(discharged, 36000),
                        discharged >= m_lastDay - 1 ? QStringLiteral("N") : QStringLiteral("Y") });
            } else {
                outPatients.add({ g.idNum, p.hospNum, g.doctor,
                    m_r.chance(0.1) ? QStringLiteral("ER") : QStringLiteral("OPD"), QStringLiteral("0"),
                    m_r.chance(0.02) ? QStringLiteral("1") : QStringLiteral("0"), g.patientClass,
                    hmo ? QStringLiteral("H") : QStringLiteral("R"), admitted, left, billed });
            }
            // Each admission has an account, and a visit has one if its class is H. One account in
            // twenty carries an old balance, from 500 to 10000 in steps of 500.
            if (g.admission || hmo)
                accounts.add({ g.idNum, QStringLiteral("A") + g.idNum,
                    hmo ? QStringLiteral("HMO %1").arg(1 + m_r.below(12)) : QString(),
                    hmo ? QStringLiteral("A") : QString(), QVariant(), QVariant(),
                    m_r.chance(0.05) ? 500.0 * (1 + m_r.below(20)) : 0.0 });
        }
        outPatients.finish();
        admissions.finish();
        admissions2.finish();
        accounts.finish();
        notices.finish();
    }

    // Writes each request twice, to the shared table and to its section's own, and each released
    // one's result likewise. The value lists below must stay in the order of the column texts. It
    // also sets m_requestNumBase, on which the later write methods depend.
    void writeRequests()
    {
        tell(QStringLiteral("Writing %1 requests and %2 results")
                 .arg(m_requests.size())
                 .arg(m_counts.results));
        const QString requestColumns = QStringLiteral(
            "RefNum, SlipNum, TransDate, ItemID, Description, RevenueID, HospNum, IdNum, LastName, "
            "FirstName, "
            "MiddleName, RoomID, RequestDoctorCode, BirthDate, Sex, Status, isReleased, isResultOngoing, "
            "VerifyDate, ResultDate, editedby, transcribedby, verifiedby, EmailResult, studyUID, "
            "CancelReason, SwFin");
        BulkInsert shared(m_c, QStringLiteral("RADIOLOGY.tbRadiologyRequests"),
            columns(QStringLiteral("RequestNum, ") + requestColumns), m_counts.rows);
        BulkInsert results(m_c, QStringLiteral("RADIOLOGY.tbRadiologyResults"),
            columns(
                "RequestNum, RevenueID, EditCount, InterpretationCode, Interpretation, RadCode, RadCode2, "
                "ControlNum"),
            m_counts.rows);
        // Each department numbers its results on from its highest control number.
        std::vector<qint64> controlNums;
        for (const Section &s : sections())
            controlNums.push_back(
                m_c.scalar(QStringLiteral("SELECT (%1)")
                               .arg(HospitalDb::Procs::highestControlNumberSql(QStringLiteral("?"))),
                       { s.revenueId })
                    .toLongLong());
        // BulkInsert cannot be copied or moved, so a vector can hold it just through pointers.
        // Both vectors are indexed by section number.
        std::vector<std::unique_ptr<BulkInsert>> sectionRequests;
        std::vector<std::unique_ptr<BulkInsert>> sectionResults;
        for (const Section &s : sections()) {
            QString names = QStringLiteral("RequestNum, Code, ") + requestColumns;
            // Some sections keep their finished mark in a column of another name. It is added if
            // it is not SwFin itself, which is in the list already, because naming a column twice
            // would make the INSERT fail. The loop below repeats this test to decide whether a
            // last value is needed.
            if (s.requestStatusColumn.compare(QLatin1String("SwFin"), Qt::CaseInsensitive) != 0)
                names += QStringLiteral(", ") + s.requestStatusColumn;
            sectionRequests.push_back(std::make_unique<BulkInsert>(
                m_c, QStringLiteral("RADIOLOGY.") + s.requestTable, columns(names), m_counts.rows));
            sectionResults.push_back(
                std::make_unique<BulkInsert>(m_c, QStringLiteral("RADIOLOGY.") + s.resultTable,
                    columns("RequestNum, RevenueID, EditCount, InterpretationCode, Interpretation, RadCode, "
                            "RadCode2, "
                            "Verifier1, Verifier2, VerifyByID, HospNum, isReleased"),
                    m_counts.rows));
        }
        // Past every request number in use, in the shared table and in the sections' own.
        qint64 requestNum = 0;
        QStringList tables { QStringLiteral("tbRadiologyRequests"), QStringLiteral("tbRadiologyResults") };
        for (const Section &section : sections())
            tables << section.requestTable << section.resultTable;
        for (const QString &table : tables)
            requestNum = std::max(requestNum,
                m_c.scalar(QStringLiteral("SELECT COALESCE(MAX(RequestNum), 0) FROM RADIOLOGY.%1").arg(table))
                    .toLongLong());
        // Request i of the plan gets this base + i + 1. With a base of 40 the first request is 41.
        // The loop must therefore give a number to each planned request, without skipping, or the
        // rows of the other tables would point to the wrong one.
        m_requestNumBase = requestNum;
        QElapsedTimer shown;
        shown.start();
        OwnDraws draws(m_r, m_own, m_firstOwnRequest);
        for (size_t i = 0; i < m_requests.size(); ++i) {
            draws.at(i);
            // Looks at the clock rather than the row count, so a message comes about every five
            // seconds however fast the database is.
            if (shown.elapsed() > 5000) {
                tell(QStringLiteral("  %1 requests written").arg(i));
                shown.restart();
            }
            const Request &q = m_requests[i];
            const Registration &g = m_registrations[size_t(q.registration)];
            const Patient &p = m_patients[size_t(g.patient)];
            const Section &s = sections().at(q.section);
            const Exam &e = m_exams[size_t(q.section)][size_t(q.exam)];
            ++requestNum;
            const bool released = q.status == 'R';
            const QString transDate = isoText(q.day, q.second);
            const int readHours = 1 + m_r.below(30);
            // Reading takes 1 to 30 hours, and whole days are carried over. A request at 16:00
            // read after 10 hours gives 57600 + 36000 = 93600 seconds, which is the next day at
            // 02:00. The day is capped at the last one, while the time of day is kept.
            const qint64 readDay = std::min(q.day + (q.second + readHours * 3600) / 86400, m_lastDay);
            const QString resultDate
                = released ? isoText(readDay, (q.second + readHours * 3600) % 86400) : QString();
            // D0001 reads 40% and the five radiologists of the list share the rest. It is drawn
            // for unreleased requests too, where the value is not used.
            const QString reader = m_r.chance(0.4) ? QStringLiteral("D0001") : m_r.pick(m_radiologists);
            // Requests on one slip share this number. writeWardAndDesk() builds it again in the
            // same way, so the two must be changed together.
            const QVariant refNum = QStringLiteral("C%1%2").arg(q.slip).arg(s.refNumSuffix);
            // Requests of admissions alone have a slip number, made of the section code and seven
            // digits, such as XR0000500.
            const QVariant slipNum = g.admission
                ? QVariant(QStringLiteral("%1%2").arg(s.revenueId).arg(q.slip, 7, 10, QLatin1Char('0')))
                : QVariant();
            const QVariant done = released ? QStringLiteral("1") : QStringLiteral("0");
            const QVariant status = QString(QLatin1Char(q.status));
            const QVariant orNull = released ? QVariant(resultDate) : QVariant();
            const QVariant readerOrNull = released ? QVariant(reader) : QVariant();
            const QVariant cancel
                = q.status == 'C' ? QVariant(QStringLiteral("Patient did not come back")) : QVariant();
            // The first part is the same throughout a run, and the request number after it makes
            // each identifier different within the run.
            const QVariant uid = QStringLiteral("2.25.%1%2").arg(m_o.seed % 100000).arg(requestNum);
            shared.add({ requestNum, refNum, slipNum, transDate, e.itemId, e.description, s.revenueId,
                p.hospNum, g.idNum, p.lastName, p.firstName, p.middleName, g.roomId, g.doctor, p.birthDate,
                p.sex, status, done, QStringLiteral("0"), orNull, orNull, readerOrNull, readerOrNull,
                readerOrNull, QStringLiteral("0"), uid, cancel, done });
            if (s.requestStatusColumn.compare(QLatin1String("SwFin"), Qt::CaseInsensitive) != 0)
                sectionRequests[size_t(q.section)]->add(
                    { requestNum, e.itemId, refNum, slipNum, transDate, e.itemId, e.description, s.revenueId,
                        p.hospNum, g.idNum, p.lastName, p.firstName, p.middleName, g.roomId, g.doctor,
                        p.birthDate, p.sex, status, done, QStringLiteral("0"), orNull, orNull, readerOrNull,
                        readerOrNull, readerOrNull, QStringLiteral("0"), uid, cancel, done, done });
            else
                sectionRequests[size_t(q.section)]->add(
                    { requestNum, e.itemId, refNum, slipNum, transDate, e.itemId, e.description, s.revenueId,
                        p.hospNum, g.idNum, p.lastName, p.firstName, p.middleName, g.roomId, g.doctor,
                        p.birthDate, p.sex, status, done, QStringLiteral("0"), orNull, orNull, readerOrNull,
                        readerOrNull, readerOrNull, QStringLiteral("0"), uid, cancel, done });
            if (released) {
                // The same finding, reader and edit count go to the shared and to the section's
                // table, so they are drawn once and used twice.
                const QString finding = m_r.pick(findings(s.revenueId));
                const QVariant second = m_r.chance(0.1) ? QVariant(m_r.pick(m_radiologists)) : QVariant();
                const int edits = m_r.below(3);
                // Ten digits with leading zeros, so the text sorts like the number.
                const QString control
                    = QStringLiteral("%1").arg(++controlNums[size_t(q.section)], 10, 10, QLatin1Char('0'));
                results.add({ requestNum, s.revenueId, edits, QVariant(), finding, reader, second, control });
                sectionResults[size_t(q.section)]->add({ requestNum, s.revenueId, edits, QVariant(), finding,
                    reader, second, reader, QVariant(), reader, p.hospNum, QStringLiteral("1") });
            }
        }
        shared.finish();
        results.finish();
        for (auto &b : sectionRequests)
            b->finish();
        for (auto &b : sectionResults)
            b->finish();
        // Rows inserted with explicit numbers do not move PostgreSQL's sequence. Without this the
        // next request that takes its number from the sequence could get one that is in use.
        // setval does not accept 0 for an ordinary sequence, hence the minimum of 1.
        if (m_c.engine() == SqlConnection::Engine::PostgreSQL)
            rawExec(m_c,
                QStringLiteral("SELECT setval(pg_get_serial_sequence('radiology.tbradiologyrequests', "
                               "'requestnum'), %1)")
                    .arg(std::max<qint64>(requestNum, 1)));
    }

    // The wards' orders and the desks' queues that the main window polls.
    void writeWardAndDesk()
    {
        tell(QStringLiteral("Writing ward orders, schedules, appointments and cash assessments"));
        BulkInsert wardItems(m_c, QStringLiteral("STATION.tbNurseRequestItems"),
            columns("IdNum, ItemID, DepartmentID, RequestDate, ProcessDate"), m_counts.rows);
        BulkInsert wardQueue(m_c, QStringLiteral("STATION.tbNurseCommunicationFile"),
            columns(
                "IdNum, RevenueID, RequestDate, Status, HospNum, ItemID, StationID, PatientType, DoctorID, "
                "Stat, RequestedBy, ChargedDate"),
            m_counts.rows);
        BulkInsert prepaid(m_c, QStringLiteral("PATIENT_DATA.tbOPDCommunicationFile"),
            columns(
                "IdNum, RevenueID, RequestDate, Printed, Prepaid, Processed, HospNum, RequestNum, ItemID, "
                "Quantity, Amount, RefNum"),
            m_counts.rows);
        BulkInsert schedules(m_c, QStringLiteral("RADIOLOGY.tbRadioSchedule"),
            columns("IDNum, RevenueID, ScheduleDate, Status"), m_counts.rows);
        BulkInsert appointments(m_c, QStringLiteral("RADIOLOGY.tbUltraAppointment"),
            columns("IdNum, RevenueID, AppointmentDate, Status, PatientName"), m_counts.rows);
        BulkInsert cash(m_c, QStringLiteral("BILLING.tbCashAssessment"),
            columns(
                "refnum, HospNum, Name, TransDate, DepartmentID, RevenueID, ItemID, ORNumber, RecordStatus, "
                "Quantity, Amount, IDNum, ChargedDate"),
            m_counts.rows);
        int orNumber = 100000;
        OwnDraws draws(m_r, m_own, m_firstOwnRequest);
        for (size_t i = 0; i < m_requests.size(); ++i) {
            draws.at(i);
            const Request &q = m_requests[i];
            const Registration &g = m_registrations[size_t(q.registration)];
            const Patient &p = m_patients[size_t(g.patient)];
            const Section &s = sections().at(q.section);
            const Exam &e = m_exams[size_t(q.section)][size_t(q.exam)];
            const QString when = isoText(q.day, q.second);
            const QString refNum = QStringLiteral("C%1%2").arg(q.slip).arg(s.refNumSuffix);
            const bool open = q.status == 'X';
            if (g.admission) {
                // The ward ordered half an hour before the request's time. For requests before
                // 00:30 the time is held at midnight, so that it does not go negative.
                wardItems.add({ g.idNum, e.itemId, s.revenueId, isoText(q.day, std::max(0, q.second - 1800)),
                    open ? QVariant() : QVariant(when) });
                // A line waits until the department charges it; one in ten is urgent.
                const QString station = g.roomId.section(QLatin1Char('-'), 0, 0);
                // Whether a line is urgent follows from the request's second, so it takes no
                // random draw. A cancelled request is written as done, like a released one.
                wardQueue.add({ g.idNum, s.revenueId, when, open ? QStringLiteral("P") : QStringLiteral("D"),
                    p.hospNum, e.itemId, station, QStringLiteral("I"), g.doctor,
                    q.second % 10 == 0 ? QStringLiteral("Y") : QStringLiteral("N"),
                    QStringLiteral("NURSE-") + station, open ? QVariant() : QVariant(when) });
            } else {
                // Every out-patient request has its slip line; those of the requests done were
                // printed or, prepaid, recognised.
                const bool prepaidLine = m_r.chance(0.5);
                const QString yes = QStringLiteral("Y");
                const QString no = QStringLiteral("N");
                // Cancelled requests get no slip line. Of the others, an open one is neither
                // printed nor processed; a finished one is processed, and it is marked printed if
                // it was not prepaid.
                if (q.status != 'C')
                    prepaid.add({ g.idNum, s.revenueId, when, open || prepaidLine ? no : yes,
                        prepaidLine ? yes : no, open ? no : yes, p.hospNum,
                        QString::number(m_requestNumBase + qint64(i) + 1), e.itemId, 1, e.rate, refNum });
                // Half of the open lines have no receipt number and so are still unpaid; the rest
                // get the next one, beginning with OR100001.
                if (g.patientClass == QLatin1String("P"))
                    cash.add({ refNum, p.hospNum, displayName(p), when, s.revenueId, s.revenueId, e.itemId,
                        open && m_r.chance(0.5) ? QVariant()
                                                : QVariant(QStringLiteral("OR%1").arg(++orNumber)),
                        QStringLiteral("A"), QStringLiteral("1"), e.rate, g.idNum,
                        open ? QVariant() : QVariant(when) });
            }
            // CT and MR requests have a schedule entry each: empty while open, C when cancelled, D
            // when done.
            if (s.revenueId == QLatin1String("CT") || s.revenueId == QLatin1String("MR"))
                schedules.add({ g.idNum, s.revenueId, when,
                    open                  ? QStringLiteral("")
                        : q.status == 'C' ? QStringLiteral("C")
                                          : QStringLiteral("D") });
            // All open US and OB requests have an appointment, but just a fifth of the others, so
            // the open ones stand out in the table.
            if ((s.revenueId == QLatin1String("US") || s.revenueId == QLatin1String("OB"))
                && (open || m_r.chance(0.2)))
                appointments.add({ g.idNum, s.revenueId, when,
                    open                  ? QStringLiteral("")
                        : q.status == 'C' ? QStringLiteral("C")
                                          : QStringLiteral("D"),
                    QStringLiteral("%1, %2 %3").arg(p.lastName, p.firstName, p.middleName).toUpper() });
        }
        wardItems.finish();
        wardQueue.finish();
        prepaid.finish();
        schedules.finish();
        appointments.finish();
        cash.finish();
    }

    // The film sections record the films each exam used and spoiled, where they are, who took
    // them and their release to the patient; about one exam in eighty has its films lent, almost
    // all of them back within days.
    void writeFilms()
    {
        // Like the queue rows, these rely on m_requestNumBase, so writeRequests() has to come
        // first.
        tell(QStringLiteral("Writing film counts and loans"));
        BulkInsert films(m_c, QStringLiteral("RADIOLOGY.tbRadioRequestFilms"),
            columns(
                "RevenueID, RequestNum, Film1, Film2, Film3, Film4, Film5, Film6, Film7, Film8, FilmWaste1, "
                "FilmWaste2, FilmWaste3, FilmWaste4, FilmWaste5, FilmWaste6, FilmWaste7, FilmWaste8, "
                "WastageCause, Location, RadTechCode, DoneDate, UpdatedBy, FilmsReleased, FilmsUserCode, "
                "FilmsReceivedBy, FilmOnly, ResultOnly, FilmResult"),
            m_counts.rows);
        BulkInsert loans(m_c, QStringLiteral("RADIOLOGY.tbRadioBorrowedFilms"),
            columns(
                "LoanNum, RevenueID, RequestNum, BorrowedBy, Location, BorrowerCode, BorrowedUser, ByFolder, "
                "BorrowedDate, ReturnedBy, ReturnerCode, ReturnedUser, ReturnedDate, LastName, FirstName, "
                "MiddleName"),
            m_counts.rows);
        std::vector<QString> techs;
        for (const QStringList &row :
            rawRows(m_c, QStringLiteral("SELECT RadTechID FROM BUILD_FILE.tbCoRadTech")))
            techs.push_back(row.value(0));
        // pick() needs a list that is not empty, so one code stands in when the database has no
        // technicians.
        if (techs.empty())
            techs.push_back(QStringLiteral("T0001"));
        const std::vector<QString> causes { QStringLiteral("Patient moved during the exposure"),
            QStringLiteral("Over-exposed"), QStringLiteral("Under-exposed"),
            QStringLiteral("Wrong positioning"), QStringLiteral("Processor jam") };
        const std::vector<QString> receivers { QStringLiteral("Patient"), QStringLiteral("Patient`s wife"),
            QStringLiteral("Patient`s son"), QStringLiteral("Ward nurse") };
        const std::vector<QString> places { QStringLiteral("OPD"), QStringLiteral("Ward 3B"),
            QStringLiteral("ER"), QStringLiteral("Orthopedics clinic") };
        // Loans continue after the highest number in the table; an empty table gives 0 and the
        // first loan is 1.
        qint64 loanNum
            = m_c.scalar(
                     QStringLiteral("SELECT COALESCE(MAX(LoanNum), 0) FROM RADIOLOGY.tbRadioBorrowedFilms"))
                  .toLongLong();
        OwnDraws draws(m_r, m_own, m_firstOwnRequest);
        for (size_t i = 0; i < m_requests.size(); ++i) {
            draws.at(i);
            const Request &q = m_requests[i];
            const Patient &p = m_patients[size_t(m_registrations[size_t(q.registration)].patient)];
            const Section &s = sections().at(q.section);
            // Leaves out cancelled requests, sections without films and half of the open requests,
            // whose exam has not been made yet. The draw comes last in the condition, so it is
            // taken for open film requests alone.
            if (q.status == 'C' || !filmSection(s.revenueId) || (q.status == 'X' && m_r.chance(0.5)))
                continue;
            const qint64 requestNum = m_requestNumBase + qint64(i) + 1;
            int used[8] = {};
            int spoiled[8] = {};
            // One film size, of the first five, gets 1 to 3 films. The columns for sizes six to
            // eight stay 0.
            const int firstSlot = m_r.below(5);
            used[firstSlot] = 1 + m_r.below(3);
            if (m_r.chance(0.3))
                used[(firstSlot + 1 + m_r.below(4)) % 5] = 1;
            const bool spoilt = m_r.chance(0.06);
            if (spoilt)
                spoiled[firstSlot] = 1;
            const QString tech = m_r.pick(techs);
            // The exam is done 10 to 40 minutes after the request, and no later than the end of
            // that day.
            const QString done = isoText(q.day, std::min(q.second + 600 + m_r.below(1800), 86399));
            const bool released = q.status == 'R';
            const bool handedOver = released && m_r.chance(0.35);
            const double u = m_r.uniform();
            // Unreleased films are at QC. Released ones are 70% at F, 15% at RR, 10% at BR and 5%
            // at QC.
            const QString location = !released ? QStringLiteral("QC")
                : u < 0.7                      ? QStringLiteral("F")
                : u < 0.85                     ? QStringLiteral("RR")
                : u < 0.95                     ? QStringLiteral("BR")
                                               : QStringLiteral("QC");
            // Picks which one of the three release flags is set. It is drawn in any case, but the
            // flags stay 0 unless the films were handed over.
            const int kind = m_r.below(3);
            films.add({ s.revenueId, requestNum, used[0], used[1], used[2], used[3], used[4], used[5],
                used[6], used[7], spoiled[0], spoiled[1], spoiled[2], spoiled[3], spoiled[4], spoiled[5],
                spoiled[6], spoiled[7], spoilt ? QVariant(m_r.pick(causes)) : QVariant(), location, tech,
                done, tech,
                handedOver ? QVariant(
                    isoText(std::min(q.day + 1 + m_r.below(5), m_lastDay), 36000 + m_r.below(20000)))
                           : QVariant(),
                handedOver ? QVariant(tech) : QVariant(),
                handedOver ? QVariant(m_r.pick(receivers)) : QVariant(),
                handedOver && kind == 0 ? QStringLiteral("1") : QStringLiteral("0"),
                handedOver && kind == 1 ? QStringLiteral("1") : QStringLiteral("0"),
                handedOver && kind == 2 ? QStringLiteral("1") : QStringLiteral("0") });
            if (!released || !m_r.chance(0.0125))
                continue;
            const qint64 lent = std::min(q.day + 1 + m_r.below(60), m_lastDay);
            // Of the loans made more than two days before the end 92% are back, and of those made
            // on the two days before the last 30%. A loan of the last day is still out, because it
            // could not have come back on a later day.
            const bool back = lent < m_lastDay - 2 ? m_r.chance(0.92) : lent < m_lastDay && m_r.chance(0.3);
            // Films return 1 to 10 days after they were lent, capped at the last day. A loan that
            // is not back leaves the return columns null.
            const qint64 returned = std::min(lent + 1 + m_r.below(10), m_lastDay);
            const bool doctor = m_r.chance(0.7);
            const QString borrower = (doctor
                    ? QStringLiteral("DR. %1, %2").arg(m_r.pick(commonSurnames()), m_r.pick(maleNames()))
                    : QStringLiteral("%1, %2").arg(m_r.pick(commonSurnames()), m_r.pick(femaleNames())))
                                         .toUpper();
            // Just a doctor has a code. This one is drawn on its own and is not tied to the name
            // of the borrower.
            const QVariant borrowerCode = doctor ? QVariant(m_r.pick(m_doctors)) : QVariant();
            loans.add({ ++loanNum, s.revenueId, requestNum, borrower, m_r.pick(places), borrowerCode,
                QStringLiteral("CLERK01"), QStringLiteral("0"), isoText(lent, 28800 + m_r.below(28800)),
                back ? QVariant(borrower) : QVariant(), back ? borrowerCode : QVariant(),
                back ? QVariant(QStringLiteral("CLERK01")) : QVariant(),
                back ? QVariant(isoText(returned, 28800 + m_r.below(28800))) : QVariant(), p.lastName,
                p.firstName, p.middleName });
        }
        films.finish();
        loans.finish();
    }

    // Decides which sections get film rows and loans; a section that is not named here is skipped
    // entirely by writeFilms().
    static bool filmSection(const QString &revenueId)
    {
        for (const char *film : { "XR", "CT", "MR", "MM" })
            if (revenueId == QLatin1String(film))
                return true;
        return false;
    }

    // The next slip a window issues follows the generated ones, from either counter.
    void advanceSlipCounters()
    {
        for (qsizetype s = 0; s < sections().size(); ++s) {
            const Section &section = sections().at(s);
            // The section's own counter is set outright, in each row of its table. The value is
            // the next free number, after the slips of the patient of many requests as well.
            m_c.execute(
                QStringLiteral("UPDATE RADIOLOGY.%1 SET %2 = ?").arg(section.slipTable, section.slipColumn),
                { m_slipCounters[size_t(s)] });
            // The counter kept with the department is raised but never lowered: if it is already
            // at or beyond the value, the condition leaves it alone.
            m_c.execute(QStringLiteral(
                            "UPDATE RADIOLOGY.tbRadiologyRevenues SET ChargeSlipNum = ? WHERE RevenueID = ? "
                            "AND ChargeSlipNum < ?"),
                { m_slipCounters[size_t(s)], section.revenueId, m_slipCounters[size_t(s)] });
        }
    }

    const SqlConnection &m_c;
    const Options &m_o;
    Random m_r;
    // Used through OwnDraws, which puts its state into m_r for a while.
    Random m_own; // the patient of many requests draws from it
    Counts m_counts;
    // The first patient, registration and request of the patient of many requests.
    size_t m_firstOwnPatient = 0;
    // Together with the two marks beside it, this tells the write methods from which row on to
    // change streams. planPatientOfManyRequests() sets all three.
    size_t m_firstOwnRegistration = 0;
    size_t m_firstOwnRequest = 0;
    qint64 m_firstDay = 0;
    qint64 m_lastDay = 0;
    qint64 m_requestNumBase = 0; // the generated requests are numbered after it, in plan order

    // Indexed by section and then by Request::exam.
    std::vector<std::vector<Exam>> m_exams; // by section: the demo's and the generated ones
    std::vector<std::vector<Exam>> m_newExams;
    std::vector<Weighted> m_examWeights;
    std::vector<QString> m_doctors;
    std::vector<QString> m_radiologists;
    std::vector<QString> m_rooms;
    std::vector<Patient> m_patients;
    // Parallel to the patients drawn by planPatients(); the patient appended later has no entry.
    std::vector<double> m_patientWeights;
    std::vector<Registration> m_registrations;
    std::vector<Request> m_requests;
    // The next free slip number of each section, in the order of sections().
    std::vector<int> m_slipCounters;
};

} // namespace

// Gives the sizes of a scale without a database and without checking the scale. It fills in
// patients, registrations and requests; results, slips and rows depend on the draws and on the
// database, so they are not computed here.
Counts planned(double scale)
{
    Counts c = everyOtherPatient(scale);
    ++c.patients;
    c.outPatients += ManyRequests;
    c.requests += ManyRequests;
    return c;
}

// The generator keeps references to both arguments, which is fine because it lives no longer than
// this call. Refused options and failed statements come out as exceptions, and the counts returned
// include the patient of many requests.
Counts generate(const SqlConnection &c, const Options &options)
{
    return Generator(c, options).run();
}

// Lets callers look up the surname with the largest share without repeating the literal, so the
// two cannot drift apart.
QString busiestSurname()
{
    return QLatin1String(BusiestSurname);
}

} // namespace BenchData
