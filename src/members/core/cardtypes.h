#pragma once
#include "db/money.h"
#include "db/sql.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

// Card types (cy_hyklx): what a card grants (visits, days), its price, the
// discount its holder gets on goods and the optional usage window.
namespace members {

struct CardType {
    int id = 0;
    QString sn;    // hk_sn, typed code
    QString name;  // hk_name
    int visits = 0;  // hk_cs, 0 = not limited
    int days = 0;    // hk_ts, 0 = not limited
    db::Money price;     // hk_sj
    db::Money discount;  // hk_dzl, multiplier on goods prices
    bool hasWindow = false;  // hk_issd
    bool weekly = false;     // window kind: false = daily hours (1), true = weekdays (2)
    QString begin, end;      // "HH:mm"
    std::array<bool, 7> weekdays{};  // Monday first
};

// Seven characters "1"/"0", Monday first.
QString weekText(const std::array<bool, 7> &days);

// The card type row with this id.
std::optional<CardType> loadCardType(int id);
// The card type with this code (hk_sn, without regard to case).
std::optional<CardType> findCardType(const QString &sn);

// The card type list: every row in the order the types were added.
db::Statement cardTypeListQuery();
// The card types as drop-down items {hk_sn, hk_name}, in the same order.
QList<db::KeyText> cardTypeItems();

struct CardTypeSave {
    QString message;  // refusal shown to the operator; empty when saved
    int id = 0;       // the row written
};

// Checks and writes a card type: a new row when modifyId is 0, else the row
// with that id. Code and name are trimmed and cleaned; the code must be unique
// without regard to case; the discount must be greater than zero (a zero
// would make every sale to the holder free).
CardTypeSave saveCardType(const CardType &input, int modifyId);

// Deletes the card type unless members still hold it; returns the refusal or
// empty when deleted.
QString deleteCardType(int id);

}  // namespace members
