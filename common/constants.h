#pragma once

#include <QString>

// Constants of this build of the suite.
namespace tx {

inline const QString ANNO = QStringLiteral("2007");
inline const QString ANNOPRECEDENTE = QStringLiteral("2006");
inline const QString MODELLO = QStringLiteral("770/2007");
inline const QString RELEASELABEL = QStringLiteral("1.01");
// The caption every task window starts with; the window's own title follows it.
inline const QString TITOLOBASE = QStringLiteral(" Gestione Modello 770/2007 (Semplificato) - ");

// Joins a folder and a file name. The folder is used as it was configured, so a folder that ends
// in a separator gives a doubled one, which the file system takes as one.
inline QString joinPath(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

} // namespace tx
