/*
 * Edits an existing member's personal data on the shared member form, with the card, price,
 * payment and locker fields shown but locked. prepare loads one row by hySn, fills every control
 * and records whether visits and days may still change. save collects the form and sends it,
 * together with those recorded values, to modifyMember.
 */
#include "members/tf_hygl_modi.h"

#include "members/memberpicker.h"

#include "db/money.h"
#include "ui/action.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace members {

TF_Hygl_Modi::TF_Hygl_Modi(QWidget *parent) : MemberDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hygl_Modi"));
    setWindowTitle(QStringLiteral("修改会员信息"));
    // These are the card's and the payment's fields, not the person's; prepare fills them for
    // display only.
    chkKk->hide();
    for (QWidget *shown : {static_cast<QWidget *>(hy_bh), static_cast<QWidget *>(comHylx),
                           static_cast<QWidget *>(tJe), static_cast<QWidget *>(comJzfs),
                           static_cast<QWidget *>(yg_sn), static_cast<QWidget *>(btnYg)})
        shown->setEnabled(false);
    // The member's locker is shown; it changes through the locker screens.
    for (QWidget *locker : {static_cast<QWidget *>(yg_sn), static_cast<QWidget *>(btnYg),
                            findChild<QWidget *>(QStringLiteral("lockerLabel"))})
        if (locker) locker->show();
    // The introducer picker opens for this member, whose key prepare stores in hySn_.
    connect(btnJsr, &QPushButton::clicked, this, [this] { picker->open(hySn_); });
}

bool TF_Hygl_Modi::prepare(const QString &hySn)
{
    QVariantMap row;
    // The lists and the member row are both read inside runAction. A failure there, or an empty
    // row (no such member), returns false before hySn_ is changed.
    if (!ui::runAction(this, [&] {
            fillLists();
            row = loadMember(hySn);
        }))
        return false;
    if (row.isEmpty()) return false;
    hySn_ = hySn;
    auto text = [&row](const char *field) { return row.value(QLatin1String(field)).toString(); };

    hy_bh->setText(text("hy_bh"));
    hy_name->setText(text("hy_name"));
    selectText(comHylx, text("hk_name"));
    hy_tele->setText(text("hy_tele"));
    hy_mobile->setText(text("hy_mobile"));
    // The loaded counts are kept so that save can tell the edit what the operator was shown.
    visitsShown_ = row.value(QStringLiteral("hy_yxcs")).toInt();
    daysShown_ = row.value(QStringLiteral("hy_yxts")).toInt();
    hy_yxcs->setValue(visitsShown_);
    hy_yxts->setValue(daysShown_);
    hy_mm->setText(text("hy_mm"));
    hy_mm1->setText(text("hy_mm"));
    const QString birthday = text("hy_sr");
    // The birthday is read by position: the month from the first two characters, the day from the
    // fourth. "05-17" gives month 5 and day 17.
    tYue->setValue(birthday.mid(0, 2).toInt());
    tRi->setValue(birthday.mid(3, 2).toInt());
    const QDate join = QDate::fromString(text("hy_jrrq"), QStringLiteral("yyyy-MM-dd"));
    // An unreadable join date leaves the date control as it was.
    if (join.isValid()) hy_jrrq->setDate(join);
    selectText(comSex, text("hy_sex"));
    selectText(comJl, text("hy_jl"));
    selectText(comHjgw, text("hy_hjgw"));
    comJsxq->setCurrentText(text("js_name"));
    selectText(comJsxq, text("js_name"));
    yg_sn->setText(text("yg_sn"));
    setIntroducer(text("hy_fsn"), text("hy_jsr"));
    hy_note->setPlainText(text("hy_note"));

    const QString opened = text("hy_kkrq");
    const QString expiry = text("hy_dqrq");
    hy_kkrq->setText(opened);
    // A card that was opened but has no expiry date shows 无到期日期; with neither date, the field
    // stays empty.
    hy_dqrq->setText(!opened.isEmpty() && expiry.isEmpty() ? QStringLiteral("无到期日期") : expiry);
    hy_zt->setText(text("hy_status") == QLatin1String("0") ? QStringLiteral("可用") : QStringLiteral("禁用"));
    // Visits and days stay editable only on a card that was never opened and has no expiry.
    countsEditable_ = opened.isEmpty() && expiry.isEmpty();
    hy_yxcs->setEnabled(countsEditable_);
    hy_yxts->setEnabled(countsEditable_);

    showPhoto(text("hy_pic"));
    tJe->setText(db::Money::fromDb(row.value(QStringLiteral("xf_je"))).toFixed2());
    selectText(comJzfs, text("xf_jzfs"));
    picker->hide();
    hy_name->setFocus();
    return true;
}

void TF_Hygl_Modi::save()
{
    MemberEdit edit;
    edit.data = collect();
    edit.countsEditable = countsEditable_;
    edit.visitsShown = visitsShown_;
    edit.daysShown = daysShown_;
    // The dialog closes only when runAction reports success; otherwise it stays open with the
    // operator's input.
    if (ui::runAction(this, [&] { return modifyMember(hySn_, edit); })) accept();
}

}  // namespace members
