/*
 * Lists the available skins; picking one applies it at once as a preview, and the confirm button
 * stores the current choice. Each showing selects the stored skin without applying it.
 */
#include "admin/tf_skin.h"

#include "app/skin.h"
#include "ui/action.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace admin {

TF_Skin::TF_Skin(QWidget *parent) : ui::BaseDialog(parent)
{
    setObjectName(QStringLiteral("TF_Skin"));
    setWindowTitle(QStringLiteral("更换皮肤"));
    setModal(true);

    comSkin = ui::named(new QComboBox(this), "comSkin");
    comSkin->addItems(app::skinNames());
    comSkin->setMinimumWidth(200);
    btnOK = ui::button(QStringLiteral("确定更换"), QStringLiteral("btnOK"), this);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("请选择皮肤：")));
    row->addWidget(comSkin, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(ui::buttonRow({btnOK}));

    // Only the operator's choice previews; the selection made on showing
    // does not.
    connect(comSkin, &QComboBox::activated, this, [this](int index) { changeSkin(comSkin->itemText(index)); });
    connect(btnOK, &QPushButton::clicked, this, &TF_Skin::btnOKClick);
}

bool TF_Skin::changeSkin(const QString &name)
{
    if (app::applySkin(name)) return true;
    // The error names the file that was looked for, built from the skin name.
    ui::showError(QStringLiteral("皮肤文件不存在或无法读取：skinfiles/") + name + QStringLiteral(".qss"), this);
    return false;
}

void TF_Skin::showEvent(QShowEvent *event)
{
    QString stored;
    ui::runAction(this, [&stored] { stored = app::storedSkin(); });
    // findText gives -1 for a stored name that is not in the list, which leaves nothing selected.
    comSkin->setCurrentIndex(comSkin->findText(stored));
    ui::BaseDialog::showEvent(event);
}

void TF_Skin::btnOKClick()
{
    const QString name = comSkin->currentText();
    // With nothing selected, the text is empty and nothing is stored.
    if (name.isEmpty()) return;
    // The preview has already applied the look; only the stored name changes here.
    if (!ui::runAction(this, [&name] { app::storeSkin(name); })) return;
    accept();
}

}  // namespace admin
