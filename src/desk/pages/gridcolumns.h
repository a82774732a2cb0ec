#pragma once
#include "ui/listgrid.h"

// Column and footer sum declarations of the console's page grids.
namespace desk {

inline ui::GridColumn column(const char *field, const char *caption, ui::ColumnKind kind = ui::ColumnKind::Text,
                             int width = 90)
{
    ui::GridColumn c;
    c.field = QString::fromLatin1(field);
    c.caption = QString::fromUtf8(caption);
    c.kind = kind;
    c.width = width;
    return c;
}

inline ui::GridSum sum(const char *field, const char *caption)
{
    return {QString::fromLatin1(field), QString::fromUtf8(caption)};
}

}  // namespace desk
