// The help pages say what the programs do at their edges, in the words the clerk meets: which
// import names which cover pages of one fiscal code, how the reload chooses an agent's code and
// what it refuses and names, and that the telematic run writes no file without a declaration.

#include "left_out.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QString page(const char *path)
{
    QFile file(QStringLiteral(TX_PROGRAMS_DIR) + QLatin1Char('/') + QLatin1String(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return QString::fromUtf8(file.readAll()).simplified();
}

TEST(HelpWords, EachPageSaysWhatItsProgramDoesAtTheEdges)
{
    const struct
    {
        const char *page;
        QStringList words; // each in the page, as one line of text
        QStringList never; // none in the page
    } cases[] = {
        // Both imports name the cover pages of one fiscal code, not the same ones.
        {"helpimp/contenuti.html",
         {QStringLiteral("l'<b>importazione completa</b> elenca tutti i codici fiscali "
                         "dell'archivio"),
          QStringLiteral("l'<b>importazione selettiva</b> elenca soltanto i frontespizi del codice "
                         "fiscale del dichiarante scelto")},
         {QStringLiteral("entrambe le importazioni li elencano")}},
        // The reload: the codes of new agents, the files refused, a declaration loaded beside one
        // of its fiscal code.
        {"helptel/ricarico.html",
         {QStringLiteral("il primo codice azienda libero a partire da 001"),
          QStringLiteral("in un archivio dell'anno vuoto"),
          QStringLiteral("Per mantenere i codici della procedura paghe"),
          QStringLiteral("non contano: il file si carica"),
          QStringLiteral("nessuna dichiarazione nel file"),
          QStringLiteral("interrotto a meta' di un record"), QStringLiteral("<b>copia</b>"),
          QStringLiteral("Cancella dichiarazione"), leftout::menuItems().last()},
         {}},
        {"helptel/contenuti.html", {QStringLiteral("href=\"ricarico.html\"")}, {}},
        // The telematic run: no file without a declaration, and the summary lists under a file
        // only what it holds.
        {"helptel/creazione.html",
         {QStringLiteral("non viene scritto alcun file (neanche uno con i soli record di testa e "
                         "di coda)"),
          QStringLiteral("Nessun file generato"),
          QStringLiteral("soltanto le dichiarazioni scritte in quel file"),
          QStringLiteral("cancellato o accorpato da un altro programma dopo la scelta")},
         {}},
    };
    for (const auto &c : cases) {
        const QString html = page(c.page);
        for (const QString &words : c.words)
            EXPECT_TRUE(html.contains(words)) << c.page << ": " << words.toStdString();
        for (const QString &words : c.never)
            EXPECT_FALSE(html.contains(words)) << c.page << ": " << words.toStdString();
    }
}

} // namespace
