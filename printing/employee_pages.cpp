#include "employee_pages.h"

#include "platform/printer.h"
#include "vb.h"

using namespace layout;

void printEmployeePage1(const FieldReader &read, bool payeeFound, int truncated)
{
    platform::Printer &p = platform::printer();
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(9);
    p.setFontBold(false);
    const bool heir =
        payeeFound && vb::UCase(vb::Trim(fieldText(read, "PERC_11"))) == QStringLiteral("E");
    const FieldReader page = [&](const QString &f) -> QVariant {
        if (f == u"NCOMUNICAZIONE")
            return vb::Right(QString(16, u'0') + vb::CStr(vb::Val(fieldText(read, "NCOMUNICAZ"))),
                             16);
        if (f == u"CFSAGENTE") {
            const QString cfs = fieldText(read, "CFS");
            return cfs == fieldText(read, "CFD") ? QString() : cfs;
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
