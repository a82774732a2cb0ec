#pragma once
#include <QString>

namespace db {

// Company data and system parameters as the screens read them, loaded from
// the single-row settings tables by loadParameters. Numbers are their digits,
// bits the texts "True"/"False"; a missing row leaves texts empty.
struct Parameters {
    QString companyName, companyTele, companyAddress, companyShort;

    QString cs_lkcxs, cs_mhcx, cs_qcxx, cs_mfje, cs_jsrjf, cs_dhjf, cs_dhts;
    QString cs_srtx, cs_hytx, cs_ygtx, cs_ygje, cs_ygky, cs_txck, cs_tcsk;

    int back_sj = 0;
    QString back_auto, back_exit;  // "1" when on, else as read ("False" or empty)

    QString pp_zjdy;

    QString homeUrl;  // the maker's web page for the help links
};

}  // namespace db
