// The employee work list read one company at a time puts the same certifications in the same
// order as the payee-by-payee reads that the printing run shares: letter case in the payees'
// codes, heirs of each deceased payee, payees without certifications and certifications without a
// payee among them.

#include "part_builders.h"
#include "staging_fixture.h"
#include "work_list.h"
#include "work_list_queries.h"

using namespace txtest;

namespace {

class WorkList : public StagingTest
{
protected:
    void payee(const QString &codazi, const QString &cfp, const QVariant &type,
               const QVariant &deceased = {})
    {
        addRow("PERCETTORI", {{"CODAZI", codazi},
                              {"CFP", cf16(cfp)},
                              {"PERC_11", type},
                              {"PERC_13", deceased},
                              {"PERC_1", cfp}});
    }

    void certification(const QString &codazi, const QString &cfs, const QString &cfp,
                       const QVariant &printed = {})
    {
        addRow("QUADROLDIP1", {{"CODAZI", codazi},
                               {"CFD", cf16(CFD)},
                               {"CFS", cf16(cfs)},
                               {"CFP", cf16(cfp)},
                               {"LDIP1_57", printed}});
    }

    // The list as the shared queries give it, one payee at a time.
    static QStringList payeeByPayee(const QString &c, const QString &d)
    {
        using namespace worklistsql;
        QList<std::pair<QString, QString>> owners{{c, d}};
        db::Recordset agents = DATABASE.openQuery(AGENTS, {c});
        for (; !agents.eof(); agents.moveNext())
            owners.append({agents.text("CODAZI"), agents.text("CFS")});
        QStringList rows;
        auto add = [&](const QString &codazi, const QString &cfs, const QString &cfp) {
            db::Recordset certs =
                DATABASE.openQuery(EMPLOYEE_CERTIFICATIONS, {codazi, d, cfs, cfp});
            for (; !certs.eof(); certs.moveNext()) {
                const QString printed = certs.text("LDIP1_57").trimmed();
                rows << certs.text("CODAZI") + "|" + certs.text("CFS") + "|" + certs.text("CFP") +
                            "|" + certs.text("SEQ") + "|" + (printed.isEmpty() ? "N" : printed);
            }
        };
        for (const auto &[codazi, cfs] : owners) {
            db::Recordset payees = DATABASE.openQuery(PAYEES, {codazi});
            for (; !payees.eof(); payees.moveNext()) {
                const QString cfp = payees.text("CFP");
                add(codazi, cfs, cfp);
                db::Recordset heirs = DATABASE.openQuery(HEIRS, {codazi, cfp});
                QStringList found;
                for (; !heirs.eof(); heirs.moveNext())
                    found << heirs.text("CFP");
                for (const QString &heir : found)
                    add(codazi, cfs, heir);
            }
        }
        return rows;
    }

    static QStringList listed()
    {
        QStringList rows;
        db::Recordset rs = DATABASE.openQuery("SELECT * FROM TABAPPOSTAMPA ORDER BY NCOMUNICAZ");
        for (; !rs.eof(); rs.moveNext())
            rows << rs.text("CODAZI") + "|" + rs.text("CFS") + "|" + rs.text("CFP") + "|" +
                        rs.text("SEQ") + "|" + rs.text("stampato");
        return rows;
    }
};

TEST_F(WorkList, OneReadPerCompanyListsAsPayeeByPayee)
{
    addRow("ANAGSOSTITUTI",
           {{"CODAZI", "005"}, {"CFS", cf16(AGENT_CFS)}, {"ASOST_10", "001"}, {"ASOST_11", "0"}});
    // Payees whose codes the certifications and the heirs write in other letter cases.
    payee("001", "BBBBBB70A01H501U", "D");
    payee("001", "CCCCCC70A01H501U", "C");
    payee("001", "aaaaaa70a01h501u", "D");
    payee("001", "DDDDDD70A01H501U", "D"); // no certification
    payee("001", "HHHHHH70A01H501U", "E", cf16("cccccc70a01h501u"));
    payee("001", "GGGGGG70A01H501U", "e", cf16("CCCCCC70A01H501U"));
    payee("001", "IIIIII70A01H501U", "E", cf16("BBBBBB70A01H501U"));
    payee("001", "OOOOOO70A01H501U", "E", cf16("XXXXXXXXXXXXXXXX"));
    payee("001", "NNNNNN70A01H501U", QVariant());
    payee("005", "EEEEEE70A01H501U", "D");
    for (const char *cfp :
         {"cccccc70a01h501u", "AAAAAA70A01H501U", "hhhhhh70a01h501u", "BBBBBB70A01H501U",
          "GGGGGG70A01H501U", "CCCCCC70A01H501U", "OOOOOO70A01H501U", "NNNNNN70A01H501U",
          "ZZZZZZ70A01H501U", "IIIIII70A01H501U", "aaaaaa70a01h501u"})
        certification("001", CFD, QString::fromLatin1(cfp), QStringLiteral("S"));
    certification("001", CFD, "BBBBBB70A01H501U");
    certification("005", AGENT_CFS, "EEEEEE70A01H501U", QStringLiteral(" "));
    certification("005", AGENT_CFS, "eeeeee70a01h501u");
    certification("001", AGENT_CFS,
                  "BBBBBB70A01H501U"); // the agent's code, the declarant's company

    CODAZICORRENTE = "001";
    CFDCORRENTE = cf16(CFD);
    ESTRAILAVDIP();
    const QStringList expected = payeeByPayee("001", cf16(CFD));
    EXPECT_EQ(expected.size(), 11);
    EXPECT_EQ(listed(), expected);
    // Those the list could not take, each once, in the order of their payees' codes.
    EXPECT_EQ(
        CERTIFICATIESCLUSI,
        (QStringList{"001 " + cf16(CFD) + " Lav.Dip. " + cf16("NNNNNN70A01H501U") +
                         " tipo percettore mancante",
                     "001 " + cf16(CFD) + " Lav.Dip. " + cf16("OOOOOO70A01H501U") +
                         " erede senza percettore deceduto XXXXXXXXXXXXXXXX",
                     "001 " + cf16(CFD) + " Lav.Dip. " + cf16("ZZZZZZ70A01H501U") +
                         " percettore non in anagrafica",
                     // Under the declarant's company code with the agent's code: no
                     // owner's walk reaches it.
                     "001 " + cf16(CFD) + " Lav.Dip. " + cf16("BBBBBB70A01H501U") +
                         " codice fiscale sostituto " + AGENT_CFS + " diverso dal dichiarante"}));
}

// A self-employment certification under the declarant's company code whose CFS is neither the
// declarant's nor an agent's, or under an agent's company code with a CFS other than the agent's,
// is named, not passed over; rows of another declaration under the agent's code are not this
// declaration's.
TEST_F(WorkList, SelfEmploymentRowsOfAnotherCfsUnderTheDeclarantsOrAnAgentsCodeAreNamed)
{
    addRow("ANAGSOSTITUTI",
           {{"CODAZI", "005"}, {"CFS", cf16(AGENT_CFS)}, {"ASOST_10", "001"}, {"ASOST_11", "0"}});
    const QString otherDeclarant = QStringLiteral("RSSMRA70A01H501U");
    addRow("FRONTESPIZIO", {{"CODAZI", "002"}, {"CFD", cf16(otherDeclarant)}});
    for (const auto &[codazi, cfd, cfs] :
         {std::tuple{"001", CFD, CFD}, std::tuple{"001", CFD, QString("55555555555")},
          std::tuple{"005", CFD, AGENT_CFS}, std::tuple{"005", CFD, QString("66666666666")},
          std::tuple{"005", CFD, CFD}, std::tuple{"005", otherDeclarant, QString("77777777777")}})
        addRow("QUADROLAUT", {{"CODAZI", codazi},
                              {"CFD", cf16(cfd)},
                              {"CFS", cf16(cfs)},
                              {"CFP", cf16("FFFFFF70A01H501U")}});
    CODAZICORRENTE = "001";
    CFDCORRENTE = cf16(CFD);
    ESTRAILAVAUT();
    EXPECT_EQ(listed().size(), 2);
    const QString head = "001 " + cf16(CFD) + " Lav.Aut. " + cf16("FFFFFF70A01H501U");
    EXPECT_EQ(
        CERTIFICATIESCLUSI,
        (QStringList{head + " codice fiscale sostituto 55555555555 diverso dal dichiarante",
                     head + " ditta 005: codice fiscale sostituto " + CFD +
                         " diverso da quello del sostituto",
                     head + " ditta 005: codice fiscale sostituto 66666666666 diverso da quello "
                            "del sostituto"}));
}

} // namespace
