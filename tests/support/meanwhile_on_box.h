#pragma once

// Another program writing while the clerk reads a box: the test's scripted dialogs, standing in
// for the suite's own until the object goes, run `meanwhile` once when a box whose text begins
// with `when` shows, then answer it as scripted.

#include "platform/dialogs.h"
#include "tests/support/scripted_dialogs.h"

#include <QString>

#include <functional>
#include <utility>

namespace txtest {

class MeanwhileOnBox : public platform::Dialogs
{
public:
    MeanwhileOnBox(ScriptedDialogs &scripted, QString when, std::function<void()> meanwhile)
        : scripted(scripted), when(std::move(when)), meanwhile(std::move(meanwhile))
    {
        platform::setDialogs(this);
    }
    ~MeanwhileOnBox() override { platform::setDialogs(&scripted); }
    int message(const QString &title, const QString &text, int icon, int buttons) override
    {
        if (meanwhile && text.startsWith(when))
            std::exchange(meanwhile, nullptr)();
        return scripted.message(title, text, icon, buttons);
    }
    QString input(const QString &prompt, const QString &title, const QString &text) override
    {
        return scripted.input(prompt, title, text);
    }
    bool chooseRows(const QString &title, rowchoice::Choice &choice) override
    {
        return scripted.chooseRows(title, choice);
    }

private:
    ScriptedDialogs &scripted;
    QString when;
    std::function<void()> meanwhile;
};

} // namespace txtest
