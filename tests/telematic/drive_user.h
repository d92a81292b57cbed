#pragma once

// A user at the diskette drive, for the tests of the diskette writer and its window.

#include "platform/dialogs.h"
#include "tests/support/scripted_dialogs.h"

#include <QList>
#include <QPair>
#include <functional>
#include <gtest/gtest.h>

namespace txtest {

// The user at the drive: answers the boxes in the order queued and, with an answer that carries an
// action, acts on the drive before answering (takes the diskette out, puts another in). A box
// with no answer queued fails the test.
class DriveUser : public platform::Dialogs
{
public:
    DriveUser() { platform::setDialogs(this); }
    ~DriveUser() override { platform::setDialogs(nullptr); }

    void answer(int code, std::function<void()> act = {}) { answers.append({code, act}); }

    int message(const QString &title, const QString &text, int icon, int buttons) override
    {
        boxes.append({title, text, icon, buttons, false});
        if (answers.isEmpty()) {
            ADD_FAILURE() << "unexpected message box: " << text.toStdString();
            return buttons == platform::vbYesNo         ? platform::vbNo
                   : buttons == platform::vbRetryCancel ? platform::vbCancel
                                                        : platform::vbOK;
        }
        const auto [code, act] = answers.takeFirst();
        if (act)
            act();
        return code;
    }
    QString input(const QString &, const QString &, const QString &) override
    {
        ADD_FAILURE() << "unexpected input box";
        return {};
    }

    QList<Box> boxes;
    QList<QPair<int, std::function<void()>>> answers;

    QStringList texts() const
    {
        QStringList out;
        for (const Box &b : boxes)
            out << b.text;
        return out;
    }
};

} // namespace txtest
