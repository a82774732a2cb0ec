#pragma once
#include "goods/core/catalogue.h"

#include <optional>

// The goods row as the goods dialog edits it.
namespace goods {

// The goods with the id as the dialog shows it for a change: class (name,
// code, node), code, name, unit, remark, stock kind, prices, stock, service
// and redemption. Nothing when the row is gone.
std::optional<GoodsInput> loadGoodsForEdit(qint64 id);

}  // namespace goods
