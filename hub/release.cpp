#include "release.h"

#include "shared_state.h"

#include <QString>

namespace {

// The upgrade step that brings a database to the given release. This build's structure is
// release 0 and no older one exists, so there is no step to run yet.
void upgradeTo(int release)
{
    Q_UNUSED(release);
}

} // namespace

void AGGIORNARELEASE()
{
    RSRELEASE = DATABASE.openTable(QStringLiteral("RELEASE"));
    if (RSRELEASE.eof()) {
        RSRELEASE.addNew();
        RSRELEASE.setValue(QStringLiteral("RELEASE"), 0);
        RSRELEASE.update();
        RSRELEASE.moveFirst();
    }
    // A row without a value cannot say where it stands: it is taken to be of this build, since no
    // release before it exists, and left as it is.
    const QVariant stored = RSRELEASE.value(QStringLiteral("RELEASE"));
    if (!stored.isNull()) {
        const int release = stored.toInt();
        if (release != CURRENT_DATABASE_RELEASE)
            for (int next = release + 1; next <= CURRENT_DATABASE_RELEASE; ++next)
                upgradeTo(next);
    }
    RSRELEASE.close();
}
