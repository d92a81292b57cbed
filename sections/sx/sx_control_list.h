#pragma once

#include <QString>

namespace platform {
class Printer;
}

namespace sx {

// What the heading of the control list shows: the captions of the window's heading labels.
struct ListHeading
{
    QString labAzi;      // " " + company code
    QString labCognoden; // " " + declarant's name
    QString labCf;       // " " + fiscal code, printed untrimmed
};

// Prints the control list of section SX of one declaration, as stored, on the printer given, and
// ends the document. Errors of the printer or the database are left to the caller.
void printControlList(const QString &codazi, const QString &cfd, const ListHeading &heading,
                      platform::Printer &printer);

} // namespace sx
