#include "goods/screens.h"

#include "goods/tf_dwgl.h"
#include "goods/tf_spxxgl.h"
#include "ui/action.h"

#include <QPointer>

namespace goods {
namespace {

QPointer<TF_Spxxgl> catalogue;
QPointer<TF_Dwgl> units;

}  // namespace

void openGoodsCatalogue(QWidget *parent)
{
    TF_Spxxgl *screen = ui::keptScreen(catalogue, parent);
    screen->prepare();
    screen->exec();
}

void openUnits(QWidget *parent) { ui::keptScreen(units, parent)->choose(false); }

}  // namespace goods
