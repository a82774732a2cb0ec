#include "goods/screens.h"

#include "goods/tf_dwgl.h"
#include "goods/tf_spxxgl.h"

namespace goods {

namespace {
template <typename Screen>
Screen *kept(QWidget *parent)
{
    Screen *screen = parent ? parent->findChild<Screen *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!screen) screen = new Screen(parent);
    return screen;
}
}  // namespace

void openGoodsCatalogue(QWidget *parent)
{
    TF_Spxxgl *screen = kept<TF_Spxxgl>(parent);
    screen->prepare();
    screen->exec();
    if (!parent) delete screen;
}

void openUnits(QWidget *parent)
{
    TF_Dwgl *screen = kept<TF_Dwgl>(parent);
    screen->choose(false);
    if (!parent) delete screen;
}

}  // namespace goods
