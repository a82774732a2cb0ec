/*
 * A panel for choosing one member, hidden until it is filled. open and showMembers load members
 * into a QStandardItemModel, a ContainsFilter proxy narrows them as text is typed into tKey, and
 * the table shows the proxy. After each fill and each change of the typed text, the first visible
 * row becomes current, so F5 or the OK button picks it without a click. confirm emits picked with
 * that row's running number and name and hides the panel; cancel only hides it. setVisible reports
 * each real change of visibility through shownChanged.
 */
#include "members/memberpicker.h"

#include "db/sql.h"
#include "ui/action.h"
#include "ui/basedialog.h"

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

// The column order matches the header labels and the item order in showMembers. Sn and ShortCode
// are hidden in the view, but the filter and confirm read them.
enum Column { CardNo, Name, TypeName, JoinDate, Note, Sn, ShortCode, ColumnCount };

// Rows whose card number, name, running number or short code contains one
// of the keys of the typed text, without regard to case.
class ContainsFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Turns the typed text into the keys to search for. When it is unset, the typed text is the
    // only key, and empty text gives no keys.
    std::function<QStringList(const QString &)> keysOf;

    void setText(const QString &text)
    {
        if (keysOf) keys_ = keysOf(text);
        else keys_ = text.isEmpty() ? QStringList() : QStringList{text};
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        // With no keys, every row is accepted, so an empty search lists everyone.
        if (keys_.isEmpty()) return true;
        // Only these four columns are searched; for example, the key "07" accepts card number
        // "A0701". Type, join date and note never match.
        for (int column : {CardNo, Name, Sn, ShortCode}) {
            const QString value = sourceModel()->index(row, column, parent).data().toString();
            for (const QString &key : keys_)
                if (value.contains(key, Qt::CaseInsensitive)) return true;
        }
        return false;
    }

private:
    QStringList keys_;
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
    // After each typed change, the first row left in the proxy becomes current.
    connect(tKey, &QLineEdit::textChanged, this, [this, filter](const QString &text) {
        filter->setText(text);
        if (filter_->rowCount() > 0) view_->setCurrentIndex(filter_->index(0, 0));
    });
    connect(view_, &QTableView::doubleClicked, this, &MemberPicker::confirm);

    btnOK4 = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK4"), nullptr, false);
    btnExit4 = ui::button(QStringLiteral("取消(Esc)"), QStringLiteral("btnExit4"), nullptr, false);
    connect(btnOK4, &QPushButton::clicked, this, &MemberPicker::confirm);
    connect(btnExit4, &QPushButton::clicked, this, &MemberPicker::cancel);

    keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("输入会员卡号或姓名：")));
    keyRow->addWidget(tKey);
    buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(btnOK4);
    buttonRow->addWidget(btnExit4);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(keyRow);
    layout->addWidget(view_);
    layout->addLayout(buttonRow);
    // Starts hidden; showMembers shows it.
    hide();
}

// Moves the OK and cancel buttons from the row under the table into the row of the search field.
void MemberPicker::placeButtonsBesideKey()
{
    for (QPushButton *button : {btnOK4, btnExit4}) {
        buttonRow->removeWidget(button);
        keyRow->addWidget(button);
    }
}

// New keys are applied to the text already typed straight away.
void MemberPicker::setFilterKeys(std::function<QStringList(const QString &typed)> keys)
{
    // filter_ is only ever the ContainsFilter made in the constructor.
    auto *filter = static_cast<ContainsFilter *>(filter_);
    filter->keysOf = std::move(keys);
    filter->setText(tKey->text());
}

void MemberPicker::open(const QString &exceptSn)
{
    // Old rows are cleared first. If the read fails, the list stays empty and showMembers, which
    // shows the panel, is not called.
    model_->removeRows(0, model_->rowCount());
    QList<Member> members;
    const bool read = ui::runAction(this, [&] { members = selectionMembers(exceptSn); });
    if (read) showMembers(members);
}

void MemberPicker::showMembers(const QList<Member> &members)
{
    model_->removeRows(0, model_->rowCount());
    for (const Member &m : members) {
        QList<QStandardItem *> row;
        for (const QString *text : {&m.hy_bh, &m.hy_name, &m.hk_name, &m.hy_jrrq, &m.hy_note, &m.hy_sn, &m.hy_jm})
            row << new QStandardItem(*text);
        model_->appendRow(row);
    }
    // Clearing the search resets the filter, and the next line then makes the first row current.
    tKey->clear();
    if (filter_->rowCount() > 0) view_->setCurrentIndex(filter_->index(0, 0));
    show();
    tKey->setFocus();
}

void MemberPicker::confirm()
{
    // The current index belongs to the proxy, so Sn and Name are read from the visible row the
    // user chose.
    const QModelIndex current = view_->currentIndex();
    QString hySn, name;
    if (current.isValid()) {
        hySn = filter_->index(current.row(), Sn).data().toString();
        name = filter_->index(current.row(), Name).data().toString();
    }
    // The panel is hidden before picked is emitted. Without a current row it only hides.
    hide();
    if (current.isValid()) emit picked(hySn, name);
}

void MemberPicker::cancel() { hide(); }

// shownChanged is emitted only when visibility really changes; calling hide() on a panel that is
// already hidden emits nothing.
void MemberPicker::setVisible(bool visible)
{
    const bool wasHidden = isHidden();
    QFrame::setVisible(visible);
    if (wasHidden != isHidden()) emit shownChanged(visible);
}

}  // namespace members
