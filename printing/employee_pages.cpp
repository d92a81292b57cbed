/*
 * Prints the four pages of an employee certification, each function setting the font, printing its
 * item tables and ending with a new page. The caller's reader is wrapped in one named page, which
 * answers a few computed names itself and passes the others through, so derived values reach the
 * tables like ordinary fields. Pages 3 and 4 share their head through printHead.
 */
#include "employee_pages.h"

#include "platform/printer.h"
#include "vb.h"
#include "work_list_queries.h"

using namespace layout;

void printEmployeePage1(const FieldReader &read, bool payeeFound, int truncated)
{
    platform::Printer &p = platform::printer();
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(9);
    p.setFontBold(false);
    // PERC_11 is read only when the payee's row was found; otherwise EREDE is N.
    const bool heir =
        payeeFound && vb::UCase(vb::Trim(fieldText(read, "PERC_11"))) == QStringLiteral("E");
    const FieldReader page = [&](const QString &f) -> QVariant {
        // The zeros in front pad the number to 16 characters: 123 becomes 0000000000000123.
        if (f == u"NCOMUNICAZIONE")
            return vb::Right(QString(16, u'0') + vb::CStr(vb::Val(fieldText(read, "NCOMUNICAZ"))),
                             16);
        // CFS is left blank when it counts as the same agent as CFD.
        if (f == u"CFSAGENTE") {
            const QString cfs = fieldText(read, "CFS");
            return worklistsql::sameAgent(cfs, fieldText(read, "CFD")) ? QString() : cfs;
        }
        if (f == u"EREDE")
            return heir ? QStringLiteral("S") : QStringLiteral("N");
        return read(f);
    };
    printItems(employee::page1Header(), page);
    if (payeeFound)
        printItems(employee::page1Payee(), page);
    printItems(employee::page1Fiscal(), page, false, truncated);
    p.newPage();
}

QString certificateNumber(bool singleDeclaration, const QString &ncertif, double ordinal)
{
    const QString n = singleDeclaration ? vb::Trim(ncertif) : vb::CStr(ordinal);
    // Sixteen zeros in front guarantee 12 characters even when NCERTIF is empty. Ordinal 3 gives
    // 000000000003.
    return vb::Right(QString(16, u'0') + n, 12);
}

void printEmployeePage2(const FieldReader &read, bool payeeFound, const QString &certificate,
                        int truncated)
{
    platform::Printer &p = platform::printer();
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(9);
    p.setFontBold(false);
    const FieldReader page = [&](const QString &f) -> QVariant {
        if (f == u"NCERTIFICATO")
            return certificate;
        return read(f);
    };
    if (payeeFound)
        printItems(employee::page2Payee(), page);
    printItems(employee::page2Number(), page);
    printItems(employee::page2Body(), page, false, truncated);
    p.newPage();
}

namespace {

// The head that pages 2 to 4 share, in Courier New 9.
void printHead(const FieldReader &page, bool payeeFound)
{
    platform::Printer &p = platform::printer();
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(9);
    p.setFontBold(false);
    if (payeeFound)
        printItems(employee::page2Payee(), page);
    printItems(employee::page2Number(), page);
}

} // namespace

void printEmployeePage3(const FieldReader &read, bool payeeFound, const QString &certificate,
                        int truncated)
{
    // The collaborator's amounts decide both the employee's block and the collaborator's months.
    double collaborator = 0;
    for (const char *field : {"LDIP3_84", "LDIP3_85", "LDIP3_86", "LDIP3_87"})
        collaborator += fieldAmount(read, field);
    // The employee's block is dropped only when the collaborator's sum is not zero and LDIP3_9 is
    // zero. A sum of 100 with LDIP3_9 at 0 gives BLOCCODIPENDENTE 0; with LDIP3_9 at 50 it gives
    // 1.
    const bool employeeBlock = collaborator == 0 || fieldAmount(read, "LDIP3_9") != 0;
    const FieldReader page = [&](const QString &f) -> QVariant {
        if (f == u"NCERTIFICATO")
            return certificate;
        if (f == u"BLOCCODIPENDENTE")
            return employeeBlock ? QStringLiteral("1") : QStringLiteral("0");
        if (f == u"COLLABORATORE")
            return collaborator;
        return read(f);
    };
    // The head needs the wrapper, not read, because only the wrapper answers NCERTIFICATO with the
    // certificate passed in.
    printHead(page, payeeFound);
    printItems(employee::page3Body(), page, false, truncated);
    platform::printer().newPage();
}

void printEmployeePage4(const FieldReader &read, bool payeeFound, const QString &certificate,
                        int truncated)
{
    // No other name is computed here, so the tax-assistance boxes take their values straight from
    // read.
    const FieldReader page = [&](const QString &f) -> QVariant {
        if (f == u"NCERTIFICATO")
            return certificate;
        return read(f);
    };
    printHead(page, payeeFound);
    printItems(employee::page4Body(), page, false, truncated);
    platform::printer().newPage();
}
