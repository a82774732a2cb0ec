#include "members/memberpicker.h"

#include "db/sql.h"
#include "ui/basedialog.h"
#include "ui/messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace members {
namespace {

enum Column { CardNo, Name, TypeName, JoinDate, Note, Sn, ShortCode, ColumnCount };

// Rows whose card number, name, running number or short code contains the
// text, without regard to case.
class ContainsFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setText(const QString &text)
    {
        text_ = text;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        if (text_.isEmpty()) return true;
        for (int column : {CardNo, Name, Sn, ShortCode}) {
            const QString value = sourceModel()->index(row, column, parent).data().toString();
            if (value.contains(text_, Qt::CaseInsensitive)) return true;
        }
        return false;
    }

private:
    QString text_;
};

}  // namespace

MemberPicker::MemberPicker(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("RzPanel_Hy"));
    setFrameShape(QFrame::StyledPanel);
    tKey = new QLineEdit;
    tKey->setObjectName(QStringLiteral("tKey"));
    model_ = new QStandardItemModel(0, ColumnCount, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("会员卡号"), QStringLiteral("会员姓名"), QStringLiteral("会员类型"),
                                       QStringLiteral("加入日期"), QStringLiteral("备注"), QStringLiteral("hy_sn"),
                                       QStringLiteral("hy_jm")});
    auto *filter = new ContainsFilter(this);
    filter->setSourceModel(model_);
    filter_ = filter;
    view_ = new QTableView;
    view_->setObjectName(QStringLiteral("cxGrid1"));
    view_->setModel(filter_);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->verticalHeader()->hide();
    view_->hideColumn(Sn);
    view_->hideColumn(ShortCode);
    connect(tKey, &QLineEdit::textChanged, this, [this, filter](const QString &text) {
        filter->setText(text);
        if (filter_->rowCount() > 0) view_->setCurrentIndex(filter_->index(0, 0));
    });
    connect(view_, &QTableView::doubleClicked, this, &MemberPicker::confirm);

    auto *btnOK4 = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK4"), nullptr, false);
    auto *btnExit4 = ui::button(QStringLiteral("取消(Esc)"), QStringLiteral("btnExit4"), nullptr, false);
    connect(btnOK4, &QPushButton::clicked, this, &MemberPicker::confirm);
    connect(btnExit4, &QPushButton::clicked, this, &MemberPicker::cancel);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入会员卡号或姓名：")));
    top->addWidget(tKey);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK4);
    buttons->addWidget(btnExit4);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(view_);
    layout->addLayout(buttons);
    hide();
}

void MemberPicker::open(const QString &exceptSn)
{
    model_->removeRows(0, model_->rowCount());
    try {
        QSqlQuery q = db::exec(QStringLiteral("select a.hy_sn,a.hy_bh,a.hy_name,a.hy_jm,a.hy_jrrq,a.hy_note,b.hk_name "
                                              "from cy_hyxx a,cy_hyklx b where a.hk_sn=b.hk_sn and a.hy_sn<>? "
                                              "order by a.hy_sn"),
                               {exceptSn.isNull() ? QStringLiteral("") : exceptSn});
        while (q.next()) {
            QList<QStandardItem *> row;
            for (int field : {1, 2, 6, 4, 5, 0, 3}) row << new QStandardItem(q.value(field).toString());
            model_->appendRow(row);
        }
    } catch (const db::DbError &e) {
        ui::showError(e.message(), this);
        return;
    }
    tKey->clear();
    if (filter_->rowCount() > 0) view_->setCurrentIndex(filter_->index(0, 0));
    show();
    tKey->setFocus();
}

void MemberPicker::confirm()
{
    const QModelIndex current = view_->currentIndex();
    if (current.isValid()) {
        const int row = current.row();
        emit picked(filter_->index(row, Sn).data().toString(), filter_->index(row, Name).data().toString());
    }
    hide();
}

void MemberPicker::cancel() { hide(); }

}  // namespace members
