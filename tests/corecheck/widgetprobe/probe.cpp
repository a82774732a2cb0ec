// A core file that uses a widget. The build must refuse it: QtWidgets is not
// on a core's include path, and spelled out in full the link check fails.
#include <QtWidgets/QWidget>

void makeWindow()
{
    QWidget window;
    window.show();
}
