#pragma once

#include "common/loaded_copies.h"
#include "db/database.h"

#include <gtest/gtest.h>

// The clerk of a test whose office holds one declaration a copy may be of: he names that one, as
// the reload's question offers it.
namespace txtest {

// The answer naming the one declaration the question offers for (codazi, cfd); a test offering
// several names its own, and one offering none asks nothing.
inline loadedcopy::Answer copyOfTheOne(db::Database &database, const QString &codazi,
                                       const QString &cfd)
{
    const QList<loadedcopy::Original> offered = loadedcopy::originals(database, codazi, cfd);
    EXPECT_LE(offered.size(), 1) << "several declarations offered: the test names the original";
    if (offered.isEmpty())
        return {};
    return {loadedcopy::Answer::Kind::CopyOf, offered.first().codazi};
}

// Records (codazi, cfd) as a copy of the one declaration the question offers.
inline void markCopy(db::Database &database, const QString &codazi, const QString &cfd)
{
    loadedcopy::mark(database, codazi, cfd, copyOfTheOne(database, codazi, cfd).original);
}

} // namespace txtest
