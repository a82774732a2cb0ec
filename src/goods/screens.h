#pragma once

class QWidget;

// The goods screens the main window opens. Each screen is created on first
// use (as a child of the first parent's window) and kept for the rest of the
// run. Rights are tested by the caller.
namespace goods {

// "商品信息管理" (the goods catalogue).
void openGoodsCatalogue(QWidget *parent);
// "单位管理" (the units of goods), on its own.
void openUnits(QWidget *parent);
// "商品进货" (goods receipts) and "商品退货" (returns to suppliers).
void openReceipts(QWidget *parent);
void openSupplierReturns(QWidget *parent);
// "当前库存查询", "商品采购统计" and "商品消费查询".
void openStockQuery(QWidget *parent);
void openPurchaseQuery(QWidget *parent);
void openSalesQuery(QWidget *parent);

}  // namespace goods
