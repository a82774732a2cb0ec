/*
 * Builds the add-member dialog on the shared MemberDialog form, with the dates row and photo group
 * hidden. prepare resets every control before each open. Changing the card type calls
 * takeTypeValues, and the introducer button opens the picker on all members. save collects the
 * form with the staged locker number and creates the member. Only on success does it move a photo
 * taken under the operator's name to the new hy_sn, then accept.
 */
#include "members/tf_hygl_add.h"

#include "admin/core/rights.h"

#include "members/memberpicker.h"

#include "app/core/session.h"
#include "members/core/photos.h"
#include "members/core/memberrecords.h"
#include "db/clock.h"
#include "ui/action.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace members {

TF_Hygl_Add::TF_Hygl_Add(QWidget *parent) : MemberDialog(parent)
{
    setObjectName(QStringLiteral("TF_Hygl_Add"));
    setWindowTitle(QStringLiteral("增加会员信息"));
    datesRow->hide();
    groupPic->hide();
    connect(comHylx, &QComboBox::currentIndexChanged, this, [this] { takeTypeValues(); });
    connect(btnJsr, &QPushButton::clicked, this, [this] { picker->open(); });
    connect(btnYg, &QPushButton::clicked, this, &TF_Hygl_Add::btnYgClick);
}

TF_Hygl_Add::LockerChoice &TF_Hygl_Add::lockerChoice()
{
    // A single choice is shared by every instance. Until something assigns it, it is empty: the
    // locker button returns at once and prepare hides the locker field.
    static LockerChoice choice;
    return choice;
}

void TF_Hygl_Add::btnYgClick()
{
    if (!lockerChoice()) return;
    // A new choice drops the rental staged by the last one.
    yg_sn->clear();
    // The receipt text takes the card number and name as typed but trimmed, and the card type's
    // shown caption.
    const QString locker = lockerChoice()(this, {hy_bh->text().trimmed(), hy_name->text().trimmed(), comHylx->currentText()});
    if (!locker.isEmpty()) yg_sn->setText(locker);
}

void TF_Hygl_Add::prepare()
{
    using admin::Right;
    const auto granted = [](Right right) { return admin::granted(app::session().currentRole, right); };
    createdSn_.clear();
    ui::runAction(this, [&] { fillLists(); });
    // With no card types, the list is left unselected (-1) before takeTypeValues reads it.
    comHylx->setCurrentIndex(comHylx->count() > 0 ? 0 : -1);
    hy_yxcs->setValue(0);
    hy_yxts->setValue(0);
    // Visits, days and price are zeroed, then filled from the selected type by takeTypeValues.
    // After that they are enabled only for roles allowed to change them.
    tJe->setText(QStringLiteral("0.00"));
    takeTypeValues();
    hy_yxcs->setEnabled(granted(Right::ChangeDaysVisits));
    hy_yxts->setEnabled(granted(Right::ChangeDaysVisits));
    tJe->setEnabled(granted(Right::ChangeCardPrice));
    hy_bh->clear();
    hy_name->clear();
    comJzfs->setCurrentIndex(0);
    hy_jrrq->setDate(db::Clock::today());
    hy_mm->clear();
    hy_mm1->clear();
    hy_tele->clear();
    hy_mobile->clear();
    tYue->setValue(0);
    tRi->setValue(0);
    comSex->setCurrentIndex(0);
    selectText(comJl, QString());
    selectText(comHjgw, QString());
    comJsxq->setCurrentIndex(-1);
    comJsxq->setCurrentText(QString());
    clearIntroducer();
    yg_sn->clear();
    // The locker field is offered once the locker screens are there.
    for (QWidget *locker : {static_cast<QWidget *>(yg_sn), static_cast<QWidget *>(btnYg),
                            findChild<QWidget *>(QStringLiteral("lockerLabel"))})
        if (locker) locker->setVisible(bool(lockerChoice()));
    hy_note->clear();
    showPhoto(QString());
    chkKk->setChecked(true);
    picker->hide();
    hy_bh->setFocus();
}

void TF_Hygl_Add::save()
{
    const bool created = ui::runAction(this, [&] {
        MemberData data = collect();
        data.lockerSn = yg_sn->text();
        const CreateResult result = createMember(data);
        // The lambda returns createMember's message, and createdSn_ is set only when that message
        // is empty.
        if (result.message.isEmpty()) createdSn_ = result.hySn;
        return result.message;
    });
    if (!created) return;
    // The photo taken under the operator's name becomes the new member's.
    if (!takenPhoto().isEmpty())
        ui::runAction(this, [&] { adoptPhoto(pictureFolder(), takenPhoto(), createdSn_); });
    accept();
}

// Photos taken before the member exists are named after the current operator. save then hands that
// photo to the new member.
QString TF_Hygl_Add::photoBase() const { return app::session().currentOperator; }

}  // namespace members
