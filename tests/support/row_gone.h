#pragma once

// A store or a deletion refused because a row it stands on went meanwhile (another workstation
// deleted it): error 3021, with the text that names the row.

#include "db/db_error.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace txtest {

inline void expectRowGone(const std::function<void()> &step, const QString &description)
{
    try {
        step();
        ADD_FAILURE() << "not refused";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.number(), db::ErrNoCurrentRecord);
        EXPECT_EQ(e.description(), description);
    }
}

} // namespace txtest
