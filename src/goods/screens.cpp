/*
 * Opens the goods screens through ui::keptScreen, using one file-scope QPointer slot per screen.
 * The receipt, return and catalogue screens are reset with prepare before exec, the query screens
 * with activate before exec. The units screen is run through choose(false).
 */
#include "goods/screens.h"

#include "goods/tf_cgjh.h"
#include "goods/tf_cgth.h"
#include "goods/tf_dwgl.h"
#include "goods/tf_spxxgl.h"
#include "ui/action.h"

#include <QPointer>

namespace goods {
namespace {

// A QPointer slot becomes null when its screen is destroyed.
QPointer<TF_Spxxgl> catalogue;
QPointer<TF_Dwgl> units;
QPointer<TF_Cgjh> receipts;
QPointer<TF_Cgth> supplierReturns;

}  // namespace

void openGoodsCatalogue(QWidget *parent)
{
    TF_Spxxgl *screen = ui::keptScreen(catalogue, parent);
    screen->prepare();
    screen->exec();
}

void openUnits(QWidget *parent) { ui::keptScreen(units, parent)->choose(false); }

void openReceipts(QWidget *parent)
{
    TF_Cgjh *screen = ui::keptScreen(receipts, parent);
    screen->prepare();
    screen->exec();
}

void openSupplierReturns(QWidget *parent)
{
    TF_Cgth *screen = ui::keptScreen(supplierReturns, parent);
    screen->prepare();
    screen->exec();
}

}  // namespace goods

// The goods queries: stock, purchases and goods consumption.
#include "goods/tf_kccx.h"
#include "goods/tf_spcgcx.h"
#include "goods/tf_spxfcx.h"

namespace goods {
namespace {
QPointer<TF_Kccx> stockQuery;
QPointer<TF_Spcgcx> purchaseQuery;
QPointer<TF_Spxfcx> salesQuery;

// One helper serves the three query screens; any Screen type with activate and exec fits.
template <typename Screen>
void openQuery(QPointer<Screen> &slot, QWidget *parent)
{
    Screen *screen = ui::keptScreen(slot, parent);
    screen->activate();
    screen->exec();
}
}  // namespace

void openStockQuery(QWidget *parent) { openQuery(stockQuery, parent); }
void openPurchaseQuery(QWidget *parent) { openQuery(purchaseQuery, parent); }
void openSalesQuery(QWidget *parent) { openQuery(salesQuery, parent); }
}  // namespace goods
