/*
 * Checks and stores the employee certifications, each of which is spread over four export files
 * and joined by record number. EmployeeCertificationFiles holds the files, and its problems()
 * tells whether they fit together. importEmployeeCertifications takes record i of each file, or of
 * records read beforehand, adjusts the values in memory and inserts four rows. Part 1 goes first,
 * because the number the database gives it completes the key of the other three. No transaction is
 * opened here, so after an exception the rows already inserted are the caller's to undo.
 */
#include "employee_certifications.h"

#include "sql_text.h"

#include <vector>

namespace payroll {

namespace {

// In the order of the files and values: index p is the same part throughout, so QUADIP4 is
// parts[3].
const ExportLayout *const PART_LAYOUTS[4] = {&QUADIP1, &QUADIP2, &QUADIP3, &QUADIP4};

// The names come from constant tables, so a miss is a programming error; the assertion reports it
// in debug builds only.
int fieldIndex(const ExportLayout &layout, const char *name)
{
    const int i = layout.indexOf(name);
    Q_ASSERT(i >= 0);
    return i;
}

// Text goes through QVariant, which gives 0 for text that is not a number, so an empty amount adds
// nothing to a sum.
double numberOf(const FieldValue &v)
{
    switch (v.kind) {
    case FieldValue::Kind::Integer:
        return double(v.integer);
    case FieldValue::Kind::Real:
        return v.real;
    case FieldValue::Kind::Text:
        break;
    }
    return v.toVariant().toDouble();
}

double sumOf(const FieldValues &values, const std::vector<int> &indexes)
{
    double sum = 0;
    for (int i : indexes)
        sum += numberOf(values[std::size_t(i)]);
    return sum;
}

// Shorter than a partita IVA once trimmed. A text of fewer than 11 bytes has fewer than 11
// characters, which spares most fields a conversion.
bool shorterThanACode(const FieldValue &v)
{
    if (v.kind == FieldValue::Kind::Text && v.length < 11)
        return true;
    // Blanks do not count: ten digits padded to sixteen bytes pass the test above but trim to 10
    // characters, and so are short.
    return v.toString().trimmed().size() < 11;
}

// The conditional codes, month resets and short-code clean-ups as indexes into the four parts'
// values, worked out once per import.
struct Adjustments
{
    struct Conditional
    {
        int code;
        std::vector<int> amounts;
        bool positive;
    };
    struct Reset
    {
        int month;
        std::vector<int> amounts;
    };
    std::vector<Conditional> conditionals;
    std::vector<Reset> resets;
    std::vector<int> shortCodes[4];

    Adjustments()
    {
        for (const ConditionalCode &c : CONDITIONAL_CODES) {
            Conditional k{fieldIndex(QUADIP4, c.code), {}, c.positive};
            // An amounts list can hold null entries, which are skipped.
            for (const char *a : c.amounts)
                if (a)
                    k.amounts.push_back(fieldIndex(QUADIP4, a));
            conditionals.push_back(k);
        }
        for (const MonthReset &m : MONTH_RESETS) {
            Reset r{fieldIndex(QUADIP4, m.month), {}};
            for (const char *a : m.amounts)
                r.amounts.push_back(fieldIndex(QUADIP4, a));
            resets.push_back(r);
        }
        for (int part = 0; part < 4; ++part)
            for (const char *f : SHORT_CODE_FIELDS[part])
                shortCodes[part].push_back(fieldIndex(*PART_LAYOUTS[part], f));
    }

    // Changes the values in place and must run before the first insert, since the short-code
    // clean-up reaches part 1 too. The conditional codes and month resets concern part 4 only.
    void apply(std::array<FieldValues, 4> &parts) const
    {
        FieldValues &p4 = parts[3];
        for (const Conditional &c : conditionals) {
            const double sum = sumOf(p4, c.amounts);
            // The sum decides, not the single amounts. With a sum of -5, a code marked positive is
            // emptied and one not marked is kept; a sum of 0 empties both.
            if (!(c.positive ? sum > 0 : sum != 0))
                p4[std::size_t(c.code)] = FieldValue::ofText("", 0);
        }
        for (const Reset &r : resets)
            if (sumOf(p4, r.amounts) == 0)
                p4[std::size_t(r.month)] = FieldValue::ofText("00", 2);
        for (int part = 0; part < 4; ++part)
            for (int i : shortCodes[part]) {
                FieldValue &v = parts[part][std::size_t(i)];
                if (shorterThanACode(v))
                    v = FieldValue::ofText("", 0);
            }
    }
};

} // namespace

EmployeeCertificationFiles::EmployeeCertificationFiles(const QString &folder)
    : parts{ExportFile(QUADIP1, folder), ExportFile(QUADIP2, folder), ExportFile(QUADIP3, folder),
            ExportFile(QUADIP4, folder)}
{}

void EmployeeCertificationFiles::lookAgain()
{
    for (ExportFile &f : parts)
        f.lookAgain();
}

bool EmployeeCertificationFiles::allPresent() const
{
    for (const ExportFile &f : parts)
        if (!f.exists())
            return false;
    return true;
}

// Not the opposite of allPresent: with one to three files present both are false, and problems()
// then names the missing ones.
bool EmployeeCertificationFiles::nonePresent() const
{
    for (const ExportFile &f : parts)
        if (f.exists())
            return false;
    return true;
}

QStringList EmployeeCertificationFiles::problems() const
{
    QStringList found;
    // No files at all is not a damaged set, just an export without certifications, so nothing is
    // reported.
    if (nonePresent())
        return found;
    // A certification is four records read by their number: without one of the files, or with
    // files of different lengths, the parts would be stored under another payee's key.
    for (const ExportFile &f : parts)
        if (!f.exists())
            found << QStringLiteral("Manca il file %1: le certificazioni di lavoro dipendente "
                                    "sono esportate in quattro files.")
                         .arg(QString::fromLatin1(f.layout().fileName));
    if (!found.isEmpty())
        return found;
    // Each file is compared with the first, and only if both are whole. Counts of 120, 120, 119
    // and 120 give one line, for the third file.
    for (int i = 1; i < 4; ++i)
        if (parts[i].isWhole() && parts[0].isWhole() &&
            parts[i].recordCount() != parts[0].recordCount())
            found << QStringLiteral("Il file %1 contiene %2 record, il file %3 ne contiene %4.")
                         .arg(QString::fromLatin1(parts[i].layout().fileName))
                         .arg(parts[i].recordCount())
                         .arg(QString::fromLatin1(parts[0].layout().fileName))
                         .arg(parts[0].recordCount());
    return found;
}

// Returns the number of certifications stored, not of rows: three of them make twelve rows and
// return 3. An empty accept takes every record, and a null kept reads from the files.
int importEmployeeCertifications(db::Database &database, EmployeeCertificationFiles &files,
                                 const std::function<bool(const CertificationKey &)> &accept,
                                 const std::function<void()> &stored,
                                 const std::array<ExportRecords, 4> *kept)
{
    static const Adjustments adjustments;
    static const QStringList keyColumns = {QStringLiteral("CODAZI"), QStringLiteral("CFD"),
                                           QStringLiteral("CFS"), QStringLiteral("CFP"),
                                           QStringLiteral("SEQ")};
    // Part 1 names SEQ as the column to hand back. The other three inserts take the key columns
    // after their own fields, so their values must be appended in the order of keyColumns.
    PreparedStatement insertPart1(database, insertSql(QUADIP1, {}, QStringLiteral("SEQ")));
    PreparedStatement insertPart2(database, insertSql(QUADIP2, keyColumns));
    PreparedStatement insertPart3(database, insertSql(QUADIP3, keyColumns));
    PreparedStatement insertPart4(database, insertSql(QUADIP4, keyColumns));
    PreparedStatement *const later[3] = {&insertPart2, &insertPart3, &insertPart4};
    auto &parts = files.files();
    const qint64 n = kept ? (*kept)[0].size() : files.certificationCount();
    // Checked before the first insert. Part 1 sets the count: a later part with fewer records
    // would be read past its end, while extra records are not read.
    for (int p = 1; p < 4; ++p)
        if ((kept ? (*kept)[p].size() : parts[p].recordCount()) < n)
            throw ExportError(QStringLiteral("Il file %1 contiene meno record del file %2.")
                                  .arg(QString::fromLatin1(PART_LAYOUTS[p]->fileName),
                                       QString::fromLatin1(QUADIP1.fileName)));
    // Without records read beforehand, each accepted certification is read as it comes.
    std::array<ExportRecords, 4> one{ExportRecords(QUADIP1), ExportRecords(QUADIP2),
                                     ExportRecords(QUADIP3), ExportRecords(QUADIP4)};
    std::array<FieldValues, 4> values;
    int count = 0;
    for (qint64 i = 0; i < n; ++i) {
        if (accept) {
            // The key is taken from the record as exported, before any adjustment, so a refused
            // certification costs neither a full read nor an insert.
            CertificationKey key;
            key.record = i;
            if (kept) {
                key.codazi = (*kept)[0].text(i, 0);
                key.cfd = (*kept)[0].text(i, 1);
                key.cfs = (*kept)[0].text(i, 2);
                key.cfp = (*kept)[0].text(i, 3);
            } else {
                const QStringView first = parts[0].recordView(i);
                key.codazi = fieldValue(QUADIP1, QUADIP1.fields[0], first, i + 1).toString();
                key.cfd = fieldValue(QUADIP1, QUADIP1.fields[1], first, i + 1).toString();
                key.cfs = fieldValue(QUADIP1, QUADIP1.fields[2], first, i + 1).toString();
                key.cfp = fieldValue(QUADIP1, QUADIP1.fields[3], first, i + 1).toString();
            }
            if (!accept(key))
                continue;
        }
        for (int p = 0; p < 4; ++p) {
            if (kept) {
                (*kept)[p].values(i, values[p]);
            } else {
                // Holds one record at a time, which is why it is read back at index 0 while i + 1
                // is passed as its number.
                one[p].clear();
                one[p].append(parts[p].recordView(i), i + 1);
                one[p].values(0, values[p]);
            }
        }
        adjustments.apply(values);

        // The database numbers the first row; the other three carry its number.
        const QVariant seq = insertPart1.run(values[0]);
        for (int p = 1; p < 4; ++p) {
            // The first four fields of part 1 are the key, CODAZI, CFD, CFS and CFP; SEQ follows
            // as the fifth. They are copied after the adjustments, so all four rows carry the same
            // values.
            values[p].insert(values[p].end(), values[0].begin(), values[0].begin() + 4);
            values[p].push_back(FieldValue::ofInteger(seq.toLongLong()));
            later[p - 1]->run(values[p]);
        }
        // Counted and reported only once all four rows are in.
        ++count;
        if (stored)
            stored();
    }
    return count;
}

} // namespace payroll
