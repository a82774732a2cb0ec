/*
 * The lesson dialog: the operator picks a member in the shared member group, then one of that
 * member's purchases in the chooser frame, and records how many lessons were taken. Taking a
 * chooser row stores its key in sjSn_ and shows its coach, item and remaining count; every member
 * change calls forgetPurchase, so a lesson is never booked against the previous member's purchase.
 * Saving builds a LessonInput for takeLessons and accepts only on success.
 */
#include "services/tf_sjgl_xf.h"

#include "app/core/session.h"
#include "db/clock.h"
#include "members/memberpicker.h"
#include "services/core/coaching.h"
#include "services/tf_sjgl_buy.h"
#include "ui/action.h"
#include "ui/inputrules.h"
#include "ui/listgrid.h"
#include "ui/messages.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace services {

TF_Sjgl_Xf::TF_Sjgl_Xf(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Sjgl_Xf"));
    setWindowTitle(QStringLiteral("私教消费"));
    setModal(true);

    group_ = new CoachingMemberGroup(this);

    auto *lessonGroup = new QGroupBox(QStringLiteral("消费信息"), this);
    u_name = ui::named(new QLineEdit(lessonGroup), "u_name");
    sx_name = ui::named(new QLineEdit(lessonGroup), "sx_name");
    // Coach and item are filled only from a chosen purchase, never typed.
    for (QLineEdit *e : {u_name, sx_name}) e->setReadOnly(true);
    auto *btnSele2 = ui::button(QStringLiteral("..."), QStringLiteral("btnSele2"), lessonGroup, false);
    btnSele2->setToolTip(QStringLiteral("选择私教购买记录"));
    sj_sysl = ui::named(new QLabel(lessonGroup), "sj_sysl");
    tdate1 = ui::named(new QDateEdit(lessonGroup), "tdate1");
    tdate1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate1->setCalendarPopup(true);
    sx_sl = ui::named(new QLineEdit(lessonGroup), "sx_sl");
    ui::digitsOnly(sx_sl, 4);
    sj_note = ui::named(new QPlainTextEdit(lessonGroup), "sj_note");
    ui::fitColumn(sj_note, "cy_sjxf", "sx_note");
    sj_note->setFixedHeight(48);
    ui::memoBox(sj_note);
    auto *coachRow = new QHBoxLayout;
    coachRow->addWidget(u_name, 1);
    coachRow->addWidget(btnSele2);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("教练姓名："), coachRow);
    form->addRow(QStringLiteral("项目名称："), sx_name);
    form->addRow(QStringLiteral("剩余数量："), sj_sysl);
    auto *form2 = new QFormLayout;
    form2->addRow(QStringLiteral("购买日期："), tdate1);
    form2->addRow(QStringLiteral("消费数量："), sx_sl);
    auto *columns = new QHBoxLayout;
    columns->addLayout(form, 1);
    columns->addLayout(form2, 1);
    auto *noteRow = new QHBoxLayout;
    noteRow->addWidget(new QLabel(QStringLiteral("备注："), lessonGroup));
    noteRow->addWidget(sj_note, 1);
    auto *lessonLayout = new QVBoxLayout(lessonGroup);
    lessonLayout->addLayout(columns);
    lessonLayout->addLayout(noteRow);

    cxTab_Jl = ui::named(new QFrame(this), "cxTab_Jl");
    cxTab_Jl->setFrameShape(QFrame::StyledPanel);
    cxGrid = ui::named(new ui::ListGrid(cxTab_Jl), "cxGrid_Jl");
    using K = ui::ColumnKind;
    cxGrid->setColumns({{QStringLiteral("sj_rq"), QStringLiteral("购买日期"), K::Text, 130},
                        {QStringLiteral("u_name"), QStringLiteral("教练姓名"), K::Text, 90},
                        {QStringLiteral("sx_name"), QStringLiteral("项目名称"), K::Text, 90},
                        {QStringLiteral("sj_sysl"), QStringLiteral("剩余数量"), K::Integer, 60},
                        {QStringLiteral("sjzt"), QStringLiteral("状态"), K::Text, 50},
                        {QStringLiteral("a_name"), QStringLiteral("操作员"), K::Text, 60},
                        {QStringLiteral("sj_note"), QStringLiteral("备注"), K::Text, 120}});
    auto *btnOk2 = ui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOk2"), cxTab_Jl, false);
    auto *btnExit2 = ui::button(QStringLiteral("取消(Esc)"), QStringLiteral("btnExit2"), cxTab_Jl, false);
    auto *chooserLayout = new QVBoxLayout(cxTab_Jl);
    chooserLayout->addWidget(cxGrid, 1);
    chooserLayout->addLayout(ui::buttonRow({btnOk2, btnExit2}));
    // The chooser stays hidden until btnSele2Click has found purchases.
    cxTab_Jl->hide();

    btnSave = ui::button(QStringLiteral("保存(F5)"), QStringLiteral("btnSave"), this, false);
    auto *btnExit = ui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this, false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group_);
    layout->addWidget(group_->picker(), 1);
    layout->addWidget(lessonGroup);
    // Chooser and picker each take stretch 1, so they share the spare height when both are open.
    layout->addWidget(cxTab_Jl, 1);
    layout->addLayout(ui::buttonRow({btnSave, btnExit}));
    resize(700, 360);

    connect(group_, &CoachingMemberGroup::memberChanged, this, &TF_Sjgl_Xf::forgetPurchase);
    connect(btnSele2, &QPushButton::clicked, this, &TF_Sjgl_Xf::btnSele2Click);
    // Moving the highlight takes that purchase at once, so the fields always follow the current
    // row.
    connect(cxGrid, &ui::ListGrid::currentRowChanged, this, &TF_Sjgl_Xf::takePurchase);
    connect(cxGrid, &ui::ListGrid::modifyRequested, cxTab_Jl, &QWidget::hide);
    // OK and Cancel both only hide the chooser; the row already taken stays chosen, Cancel
    // included.
    connect(btnOk2, &QPushButton::clicked, cxTab_Jl, &QWidget::hide);
    connect(btnExit2, &QPushButton::clicked, cxTab_Jl, &QWidget::hide);
    connect(btnSave, &QPushButton::clicked, this, &TF_Sjgl_Xf::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Sjgl_Xf::prepare()
{
    sj_note->clear();
    // Each run starts at one lesson, dated today.
    sx_sl->setText(QStringLiteral("1"));
    tdate1->setDate(db::Clock::today());
    cxTab_Jl->hide();
    // forgetPurchase also hides the chooser, so a new run never shows an old list.
    forgetPurchase();
}

void TF_Sjgl_Xf::forgetPurchase()
{
    sjSn_.clear();
    u_name->clear();
    sx_name->clear();
    sj_sysl->clear();
    cxTab_Jl->hide();
}

bool TF_Sjgl_Xf::runForMember(const QString &hySn)
{
    // prepare runs first, so the memberChanged from showGiven meets an already cleared purchase.
    prepare();
    group_->showGiven(hySn);
    return run();
}

bool TF_Sjgl_Xf::runFree()
{
    prepare();
    group_->startFree();
    return run();
}

bool TF_Sjgl_Xf::run() { return exec() == QDialog::Accepted; }

void TF_Sjgl_Xf::btnSele2Click()
{
    // A typed card is resolved first, so the chooser opens without pressing Enter.
    group_->resolveTypedCard();
    const QString hySn = group_->member().hySn;
    if (hySn.isEmpty()) {
        ui::showInfo(msg::memberMissing(), this);
        return;
    }
    const db::Statement q = memberPurchasesQuery(hySn);
    if (!ui::runAction(this, [&] { cxGrid->setQuery(q.sql, q.binds); })) return;
    // With no purchases the chooser stays hidden and nothing is taken.
    if (cxGrid->rowCount() == 0) {
        ui::showInfo(msg::noPurchases(), this);
        return;
    }
    cxTab_Jl->show();
    // Room for the purchases below the lesson.
    if (height() < 560) resize(width(), 560);
    cxGrid->setCurrentRow(0);
    // Called directly so row 0 is taken even when making it current emits no row change.
    takePurchase(0);
    cxGrid->view()->setFocus();
}

void TF_Sjgl_Xf::takePurchase(int row)
{
    // Rows outside the grid, -1 included, are ignored and leave the previous choice in place.
    if (row < 0 || row >= cxGrid->rowCount()) return;
    sjSn_ = cxGrid->value(row, QStringLiteral("sj_sn")).toString();
    u_name->setText(cxGrid->value(row, QStringLiteral("u_name")).toString());
    sx_name->setText(cxGrid->value(row, QStringLiteral("sx_name")).toString());
    sj_sysl->setText(cxGrid->value(row, QStringLiteral("sj_sysl")).toString());
}

void TF_Sjgl_Xf::btnSaveClick()
{
    group_->resolveTypedCard();
    LessonInput in;
    in.hySn = group_->member().hySn;
    in.sjSn = sjSn_;
    in.date = tdate1->date();
    // The quantity box takes digits only; truncated makes the amount a whole count.
    in.quantity = ui::typedAmount(sx_sl).truncated();
    in.note = sj_note->toPlainText();
    in.operatorName = app::session().currentOperator;
    // sjSn_ stays empty until a purchase is taken.
    if (ui::runAction(this, [&] { return takeLessons(in); })) accept();
}

void TF_Sjgl_Xf::keyPressEvent(QKeyEvent *event)
{
    const bool f5 = event->key() == Qt::Key_F5, esc = event->key() == Qt::Key_Escape;
    if (f5 || esc) {
        // The first F5 or Esc closes the chooser, the next one goes to an open picker, and only
        // then do they reach the base dialog.
        if (cxTab_Jl->isVisible()) {
            cxTab_Jl->hide();
            event->accept();
            return;
        }
        if (group_->picker()->isVisible()) {
            if (f5)
                group_->picker()->confirm();
            else
                group_->picker()->cancel();
            event->accept();
            return;
        }
    }
    ui::BaseDialog::keyPressEvent(event);
}

}  // namespace services
