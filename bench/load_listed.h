#pragma once

// Loads every listed declaration as the reload window loads them, each under the first company
// code that no declaration or agent holds, the statements going on from one declaration to the
// next as the window keeps them, and the rows taken from the intake's copy when it is given. The
// window's way asks the clerk about the rows that meet rows of another declaration, and the clerk
// confirms them as shown, every row kept; the plain way has nobody to ask. Gives how many were
// loaded; a failed load raises LoadFailed.

#include "declaration_list.h"
#include "load.h"
#include "load_statements.h"
#include "row_choice.h"
#include "staged_copy.h"

#include <QString>
#include <memory>

namespace bench {

enum class LoadWay { Window, Plain };

inline int loadListed(db::Database &database, const QList<reload::ListedDeclaration> &listed,
                      const std::shared_ptr<const reload::StagedCopy> &intake = {},
                      LoadWay way = LoadWay::Window)
{
    int loaded = 0;
    int number = 1;
    std::shared_ptr<reload::LoadStatements> statements;
    for (const reload::ListedDeclaration &declaration : listed) {
        QString code;
        do
            code = QStringLiteral("%1").arg(number++, 3, 10, QLatin1Char('0'));
        while (!reload::companyCodeFree(database, code));
        reload::LoadContext context;
        context.statements = statements;
        context.intake = intake;
        context.CODAZICARICO = code;
        context.CFDCARICO = reload::lineFiscalCode(declaration.line);
        context.listLine = declaration.line;
        context.rows = declaration.rows;
        if (way == LoadWay::Window)
            context.ask = [](rowchoice::Choice &) { return true; };
        reload::RICARICAMOD770(database, context);
        statements = context.statements;
        loaded += context.SWCARICATO == 1 ? 1 : 0;
    }
    return loaded;
}

} // namespace bench
