/*
 * Holds three constant tables: region codes, the state each dependent territory belongs to, and
 * language tags. Each is built on the first call and then handed out by reference, so callers
 * share one copy that lives until the program ends.
 */
#include "Model/Regions/RegionTables.h"

namespace RegionTables {

const QStringList &codes()
{
    // The pieces join into one string before the split, so each line but the last needs its
    // closing space: without it "BQ" and "BR" would become one code, "BQBR".
    static const QStringList list = QStringLiteral(
        "AD AE AF AG AI AL AM AO AQ AR AS AT AU AW AX AZ BA BB BD BE BF BG BH BI BJ BL BM BN BO BQ "
        "BR BS BT BV BW BY BZ CA CC CD CF CG CH CI CK CL CM CN CO CR CU CV CW CX CY CZ DE DJ DK DM "
        "DO DZ EC EE EG EH ER ES ET FI FJ FK FM FO FR GA GB GD GE GF GG GH GI GL GM GN GP GQ GR GS "
        "GT GU GW GY HK HM HN HR HT HU ID IE IL IM IN IO IQ IR IS IT JE JM JO JP KE KG KH KI KM KN "
        "KP KR KW KY KZ LA LB LC LI LK LR LS LT LU LV LY MA MC MD ME MF MG MH MK ML MM MN MO MP MQ "
        "MR MS MT MU MV MW MX MY MZ NA NC NE NF NG NI NL NO NP NR NU NZ OM PA PE PF PG PH PK PL PM "
        "PN PR PS PT PW PY QA RE RO RS RU RW SA SB SC SD SE SG SH SI SJ SK SL SM SN SO SR SS ST SV "
        "SX SY SZ TC TD TF TG TH TJ TK TL TM TN TO TR TT TV TW TZ UA UG UM US UY UZ VA VC VE VG VI "
        "VN VU WF WS XK YE YT ZA ZM ZW").split(u' ');
    return list;
}

const QHash<QString, QString> &sovereign()
{
    static const QHash<QString, QString> map = [] {
        // Written state first to keep the rows short, then turned round below: the row {"DK", "FO
        // GL"} becomes "FO" -> "DK" and "GL" -> "DK". A territory belongs in one row only, as a
        // later insert would replace the earlier state.
        const QList<std::pair<const char *, const char *>> rows = {
            {"US", "AS GU MP PR UM VI"},
            {"GB", "AI BM FK GG GI GS IM IO JE KY MS PN SH TC VG"},
            {"FR", "BL GF GP MF MQ NC PF PM RE TF WF YT"},
            {"NL", "AW BQ CW SX"},
            {"DK", "FO GL"},
            {"NO", "BV SJ"},
            {"AU", "CC CX HM NF"},
            {"NZ", "CK NU TK"},
            {"FI", "AX"},
            {"CN", "HK MO TW"},
        };
        QHash<QString, QString> result;
        for (const auto &[state, territories] : rows) {
            for (const QString &territory : QString::fromLatin1(territories).split(u' '))
                result.insert(territory, QString::fromLatin1(state));
        }
        return result;
    }();
    return map;
}

const QStringList &languages()
{
    // Regional tags stand beside their base, so a name missing under "es-419" can still be found
    // under "es".
    static const QStringList list{
        QStringLiteral("en"), QStringLiteral("en-GB"), QStringLiteral("zh"), QStringLiteral("zh-Hans"),
        QStringLiteral("zh-Hant"), QStringLiteral("zh-HK"), QStringLiteral("ja"), QStringLiteral("ko"),
        QStringLiteral("fr"), QStringLiteral("de"), QStringLiteral("es"), QStringLiteral("es-419"),
        QStringLiteral("ms"), QStringLiteral("ru"),
    };
    return list;
}

} // namespace RegionTables
