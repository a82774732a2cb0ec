#pragma once
#include "db/sql.h"
#include "db/money.h"

#include <QList>
#include <QString>
#include <QVariantList>

// The goods catalogue: the class tree (cy_goodsclass), the goods
// (cy_goods) and their units (cy_dw). Widget-free; the goods screens call it
// and show the refusals it answers.
namespace goods {

// Messages of the goods screens.
namespace msg {
inline QString classNameMissing() { return QStringLiteral("类别名称必须填写！"); }
inline QString codeMissing() { return QStringLiteral("商品编号必须填写！"); }
inline QString nameMissing() { return QStringLiteral("商品名称必须填写！"); }
inline QString unitMissing() { return QStringLiteral("商品单位必须填写！"); }
inline QString nameTaken() { return QStringLiteral("商品名称已经存在，请重新输入！"); }
inline QString codeTaken() { return QStringLiteral("商品编号已经存在，请重新输入！"); }
inline QString codeTakenOnModify() { return QStringLiteral("该商品已经已经存在，请重新输入！"); }
inline QString noClasses() { return QStringLiteral("请添加商品类别！"); }
inline QString builtInClass() { return QStringLiteral("该类别为系统内置类别，不能删除！"); }
inline QString classHasGoods() { return QStringLiteral("该类别下有商品信息，不能删除！"); }
inline QString classCodesUsedUp() { return QStringLiteral("该类别下的类别编号已经用完，不能再创建类别！"); }
inline QString askDeleteClass() { return QStringLiteral("您确定要删除当前类别吗?"); }
inline QString goodsInUse() { return QStringLiteral("该商品已发生过业务，不能删除！"); }
inline QString askDeleteGoods() { return QStringLiteral("您确定要删除该商品信息吗！"); }
inline QString unitNameMissing() { return QStringLiteral("单位名称必须填写！"); }
inline QString unitNameTaken() { return QStringLiteral("单位名称已存在，请重新填写！"); }
inline QString unitInUse() { return QStringLiteral("该单位已经在使用，不能删除！"); }
inline QString askDeleteUnit() { return QStringLiteral("您确定要删除该单位信息吗！"); }
inline QString newUnitItem() { return QStringLiteral("增加新单位..."); }
inline QString newClassName() { return QStringLiteral("新类别"); }
}  // namespace msg

// ---- class tree ----

struct GoodsClass {
    int cid = 0;
    int pid = 0;
    QString sn, name, jm;
    bool isRoot() const { return pid == 0; }
};
// Every class in the order they were created (the root first).
QList<GoodsClass> loadClasses();
// The class with the key, or a class with cid 0 when there is none.
GoodsClass findClass(int cid);

struct ClassCreation {
    int cid = 0;      // the new class, 0 when refused
    QString refusal;  // why nothing was created
};
// Creates "新类别" under the parent with its code and short code. Refused
// when the parent has no free code left: a code is never given twice.
ClassCreation createClass(int parentCid);
// Renames a class (short code follows). An empty name is refused (false).
bool renameClass(int cid, const QString &name);
// The refusal for deleting the class, or empty when it may be deleted
// (after the operator agrees). guardBuiltIn: the goods screen never deletes
// the built-in classes "1011" and "1012"; the goods dialog's picker does
// when they are empty. The root is never deleted (refused without text:
// deletable() answers false).
struct ClassDeleteCheck {
    bool deletable = false;
    QString refusal;
};
ClassDeleteCheck checkClassDelete(int cid, bool guardBuiltIn);
// Deletes the class and its branch after the check above, run again inside
// the delete's transaction: goods filed under the branch since the operator
// was asked still refuse the delete. Returns the refusal, or empty when the
// branch is deleted (nothing happens to the root or to a class that is gone).
QString removeClassBranch(int cid, bool guardBuiltIn);
// The name of the first class (not the root) whose short code or name
// begins with the text, or empty.
QString findClassByPrefix(const QString &text);

// ---- goods ----

// The goods list: enabled goods only unless showDisabled, narrowed to a
// class (the goods whose class code begins with the class's code; the root,
// without a code, holds every goods row) or to a keyword (code, name or
// short code contains the trimmed key, without regard to case).
db::Statement goodsListQuery(bool showDisabled, const QString &classSn, const QString &key);
// The goods picker of a sale: enabled goods except the built-in item,
// narrowed to a keyword as above.
db::Statement salePickerQuery(const QString &key);

// What the goods dialog saves.
struct GoodsInput {
    qint64 id = 0;  // the row being modified; 0 when adding
    QString className;
    QString classSn;
    int classCid = 0;
    QString code, name, unit, remark;
    bool stocked = true;  // "库存商品"; false for "不计库存"
    db::Money purchasePrice, salePrice, stock;
    bool service = false;  // "需要人工服务", only for goods without stock
    bool redeemable = false;
    db::Money points;  // "兑换积分", only for redeemable goods
};
// Validates, cleans and inserts (id 0) or updates the goods row. Returns the
// refusal text, or empty when saved.
QString saveGoods(const GoodsInput &input);
// Refusal for deleting the goods (receipts or returns booked), or empty.
QString goodsDeleteRefusal(const QString &gSn);
// Deletes the goods after the same check, run again inside the delete's
// transaction: a receipt booked since the question still refuses. Returns
// the refusal, or empty when deleted.
QString deleteGoods(const QString &gSn);
// Disables or enables the goods row.
void setGoodsDisabled(qint64 id, bool disabled);
// Current disabled state of the goods row.
bool goodsDisabled(qint64 id);

// ---- units ----

// Adds a unit; returns the refusal text or empty.
QString addUnit(const QString &name);
// Refusal for deleting the unit (goods still name it), or empty.
QString unitDeleteRefusal(const QString &name);
// Deletes the unit after that check, run again inside the delete's
// transaction on the unit as stored now: goods that took the unit since the
// operator was asked still refuse the delete. Returns the refusal, or empty
// when the unit is deleted (or was already gone).
QString removeUnit(qint64 id);

}  // namespace goods
